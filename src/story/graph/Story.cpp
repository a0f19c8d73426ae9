/*
 * Runs the story graph as a cycle: a request loads characters, records the position and runs a
 * command, whose callback hands over the next one. m_IsExecuting keeps a second command from
 * starting until that callback clears it. Play enters the cycle at the first node or, with a save,
 * at the saved command once the stage has been rebuilt. The active story is shared state that
 * passes to another awake story on destruction. The remaining methods serve editing: ids, node
 * names, unreferenced commands and longest-path numbers.
 */
#include "story/graph/Story.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "foundation/util/singletons/TypeNames.h"
#include "game/exceptions/CEC_Progression.h"
#include "game/facade/FacadeServices.h"
#include "game/shell/Stats.h"
#include "story/commands/Command.h"
#include "story/graph/Node.h"
#include "story/services/StoryServices.h"

namespace Framework {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast is needed because std::tolower is undefined for negative char values, which
           // bytes of non-ASCII text can have.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Trim(const std::string& text) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), space);
  auto end = std::find_if_not(text.rbegin(), text.rend(), space).base();
  // For blank text the two searches cross, begin at the end and end at the start, so this test
  // gives an empty string instead of an invalid range.
  return begin < end ? std::string(begin, end) : std::string();
}

}  // namespace

// The executing node, command index and executing flag are not copied, so a clone does not inherit
// a run in progress. The first node refers to the original's until RemapReferences runs.
Story::Story(const Story& other)
    : engine::Component(other),
      IStoryView(other),
      m_FirstNode(other.m_FirstNode),
      m_CharacterNames(other.m_CharacterNames),
      m_SecretSceneNames(other.m_SecretSceneNames),
      m_BackgroundNames(other.m_BackgroundNames),
      m_Title(other.m_Title),
      m_Season(other.m_Season),
      m_Episode(other.m_Episode),
      m_IsSideEpisode(other.m_IsSideEpisode),
      m_LocalizationFile(other.m_LocalizationFile) {}

Story* Story::FindAbove(const engine::Component& component) {
  // The search starts at the component's own object, so a story on that same object is found
  // first.
  for (engine::Transform* t = component.transform(); t; t = t->parent()) {
    if (Story* s = t->gameObject()->GetComponent<Story>()) return s;
  }
  return nullptr;
}

void Story::RemapReferences(const engine::CloneMap& map) { map.Remap(m_FirstNode); }

void Story::Awake() {
  m_loaded = false;
  m_awake = true;
  // An active story that is still there keeps its place; this one can take over when the other is
  // destroyed.
  if (!s_activeStory) s_activeStory = this;
  StoryServices& services = StoryServices::Current();
  if (services.stage) services.stage->Initialize();
  // Copied first: a step may install further steps for the next story.
  auto steps = services.wakeSteps;
  for (auto& step : steps) {
    if (step) step(*this);
  }
  if (!s_eventSystemPresent) {
    if (services.ensureEventSystem) services.ensureEventSystem();
    s_eventSystemPresent = true;
  }
  // Set last, so the wake steps above run while the story still counts as not loaded.
  m_loaded = true;
}

void Story::OnEnable() {
  if (!s_activeStory) s_activeStory = this;
}

void Story::OnDestroy() {
  if (s_activeStory.Get() != this) return;
  s_activeStory.Reset();
  // A story that woke while this one was being destroyed takes over, so the
  // next episode is never left without an active story.
  for (Story* other : engine::Object::FindObjectsOfType<Story>()) {
    // A story that has not woken is passed over, since its own Awake claims the empty place.
    if (other != this && other->m_awake && !other->gameObject()->isDestroying()) {
      s_activeStory = other;
      break;
    }
  }
}

std::string Story::ID() const {
  if (m_IsSideEpisode) return gameObject()->name();
  return engine::text::Format("S{0:00}E{1:00}_", m_Season, m_Episode) + m_Title;
}

// The numbers are not padded: season 1, episode 3 gives S1E3.
std::string Story::locID() const { return "S" + std::to_string(m_Season) + "E" + std::to_string(m_Episode); }

void Story::SetMetadata(std::string title, int32_t season, int32_t episode) {
  m_Title = std::move(title);
  m_Season = season;
  m_Episode = episode;
}

// Run cycle.

void Story::Execute(Node* node) {
  // A node without commands starts nothing, and its outputs are not tried in its place.
  if (!node || node->commandList().empty()) return;
  Execute(node->commandList().front().Get());
}

void Story::Execute(Command* command) {
  if (!command) return;
  StartRoutine(ExcuteOnce(command));
}

engine::Routine Story::LoadCharacters(Node* node, int commandIndex, std::optional<std::vector<std::string>> extra) {
  if (auto assets = StoryServices::Current().assets) {
    co_await assets->LoadCharacters(*this, node, commandIndex, std::move(extra));
  } else {
    // Without a loader the frame rule still holds: never in the frame of the request.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  }
}

engine::Routine Story::ExcuteOnce(engine::Handle<Command> command) {
  if (!command) co_return;
  co_await LoadCharacters(command->node(), command->editorIndex(), std::nullopt);
  // The command may have been destroyed during the load, so the handle is read again.
  Command* c = command.Get();
  if (!c) co_return;
  m_ExecutingNode = c->node();
  m_CommandIndex = c->editorIndex();
  // A request that arrives while a command is running is dropped, not queued.
  if (m_IsExecuting) co_return;
  if (!c->enabled()) {
    // A disabled command is passed over. Its successor goes through Execute again and so gets its
    // own character load.
    ExcuteNext(c->NextCommand());
    co_return;
  }
  // Set before the call because a command may use its callback before Execute returns. Setting it
  // afterwards would turn the flag back on and block the commands that follow.
  m_IsExecuting = true;
  c->Execute(ExcuteNextAction());
}

std::function<void(Command*)> Story::ExcuteNextAction() {
  // The callback can outlive the story, so it holds a handle and does nothing once the story is
  // gone.
  engine::Handle<Story> self = this;
  return [self](Command* next) {
    if (Story* story = self.Get()) story->ExcuteNext(next);
  };
}

void Story::ExcuteNext(Command* nextCommand) {
  // Cleared first, or the next command would be turned away in ExcuteOnce. With no next command
  // the story is left idle.
  m_IsExecuting = false;
  if (nextCommand) Execute(nextCommand);
}

Command* Story::executingCommand() const {
  Node* node = m_ExecutingNode.Get();
  // The index is checked against the list as it is now, so a command removed since then gives null
  // and not a read past the end.
  if (!node || m_CommandIndex < 0 || static_cast<size_t>(m_CommandIndex) >= node->commandList().size()) return nullptr;
  return node->commandList()[static_cast<size_t>(m_CommandIndex)].Get();
}

Command* Story::GetNextCommand() const {
  Node* node = m_ExecutingNode.Get();
  const size_t next = static_cast<size_t>(m_CommandIndex) + 1;
  // The separate test for a negative index matters: -1 converted to size_t plus 1 wraps to 0 and
  // would pass as the first command.
  if (!node || m_CommandIndex < 0 || next >= node->commandList().size()) return nullptr;
  return node->commandList()[next].Get();
}

// Start and resume.

std::vector<Node*> Story::BFNodesTraversal() const {
  std::vector<Node*> order;
  Node* first = firstNode();
  if (!first) return order;
  std::set<const Node*> visited{first};
  std::deque<Node*> queue{first};
  while (!queue.empty()) {
    Node* node = queue.front();
    queue.pop_front();
    order.push_back(node);
    for (const auto& output : node->outputs()) {
      Node* next = output.Get();
      // Nodes are marked when queued, so a node with two parents is listed once and cycles end.
      // With A to B and C, and both to D, the order is A, B, C, D.
      if (next && visited.insert(next).second) queue.push_back(next);
    }
  }
  return order;
}

std::vector<Command*> Story::BFTraversal() const {
  std::vector<Command*> order;
  for (Node* node : BFNodesTraversal()) {
    // Empty handles stay in the list as null, which is why Play tests each entry.
    for (const auto& entry : node->commandList()) order.push_back(entry.Get());
  }
  return order;
}

void Story::Play(const LnF::Game::Data::PlayerProgressionProxy& progression) {
  auto snapshot = progression.snapshot();
  if (!snapshot) {
    Execute(firstNode());
    return;
  }
  Command* resume = nullptr;
  // Just the commands in nodes reachable from the first node can be resumed, and if an id occurs
  // twice the earlier one in breadth-first order wins.
  for (Command* c : BFTraversal()) {
    if (c && c->itemId() == progression.resumeCommandId()) {
      resume = c;
      break;
    }
  }
  if (!resume) {
    engine::Log::Error("The resume command ID could not be found.");
    // The stage would stay without a story; the alert's button goes back to the title.
    if (auto alert = Lanternfall::Data::FacadeServices::Current().errorAlert) {
      alert->ErrorHandle(static_cast<int32_t>(LnF::Game::Exceptions::CEC_Progression::WrongCommandIndex), [] {
        if (auto flow = StoryServices::Current().flow) flow->GoHome(1);
      });
    }
    return;
  }
  stepNumber = Lanternfall::Stats::stepNumber();
  StartRoutine(PlayFromSave(snapshot, resume));
}

engine::Routine Story::PlayFromSave(std::shared_ptr<LnF::Game::Data::ProgressionSnapshot> snapshot,
                                    engine::Handle<Command> resumeCommand) {
  std::vector<std::shared_ptr<LnF::Game::Data::CharacterSnapshot>> characters;
  if (snapshot->characters) {
    for (const auto& c : *snapshot->characters) {
      // Dropping unnamed entries here is what allows charaName to be dereferenced below without
      // another test.
      if (c && c->charaName) characters.push_back(c);
    }
  }
  std::vector<std::string> names;
  for (const auto& c : characters) names.push_back(*c->charaName);
  if (!resumeCommand) co_return;
  // The saved names go along as extras, and the load is awaited, so the characters are requested
  // before they are put on stage.
  co_await LoadCharacters(resumeCommand->node(), resumeCommand->editorIndex(), names);

  StoryServices& services = StoryServices::Current();
  if (!characters.empty() && services.stage) services.stage->UpdateBlurStatus(true);
  for (const auto& c : characters) {
    LoadCharaFromSave(*c->charaName, static_cast<CharacterPosition>(c->charaPosition), c->charaAvatar,
                      c->charaAdornments, c->charaExpression, c->charaZoom);
  }
  if (snapshot->musicName && services.audio) {
    for (const auto& name : *snapshot->musicName) {
      if (name && !name->empty()) services.audio->PlayBGM(*name, 0);
    }
  }
  if (services.pauseView) services.pauseView->ShowPauseButton();
  if (snapshot->affinityPerform && services.secretSceneView) services.secretSceneView->Hide(false);
  // The command may be gone after the load; the handle then gives null, which Execute ignores.
  Execute(resumeCommand.Get());
}

void Story::LoadCharaFromSave(const std::string& name, CharacterPosition slot, const Nullable<std::string>& avatar,
                              const Nullable<Names>& adornments, const Nullable<std::string>& expression,
                              const Nullable<std::string>& zoom) {
  auto stage = StoryServices::Current().stage;
  if (!stage) return;
  // The character is put on stage first; the calls after it address it by name.
  stage->ShowImmediately(name, slot);
  stage->SetAvatarAndAdornments(name, avatar, adornments);
  stage->SetExpression(name, expression);
  stage->SetZoom(name, zoom, 0, false, false);
}

// Editing helpers.

std::vector<Node*> Story::AllNodes() const { return gameObject()->GetComponentsInChildren<Node>(true); }

std::vector<Command*> Story::AllCommands() const { return gameObject()->GetComponentsInChildren<Command>(true); }

// Nodes and commands share one id space, so both are searched. Nodes 0 and 4 with commands 2 and 7
// give 8; gaps are not reused, and an empty story gives 0.
int32_t Story::NextItemId() const {
  int32_t largest = -1;
  for (Node* n : AllNodes()) largest = std::max(largest, n->itemId());
  for (Command* c : AllCommands()) largest = std::max(largest, c->itemId());
  return largest + 1;
}

void Story::CheckItemIds() {
  std::vector<int32_t> seen;
  auto check = [&](int32_t id, auto assign) {
    if (id == -1 || std::find(seen.begin(), seen.end(), id) != seen.end()) {
      // The new id lies above those in use, so it cannot collide with one not checked yet. It is
      // assigned at once so that the next search counts it. Nodes are checked first and win a tie:
      // with node 3 and commands 3 and 5, the node keeps 3 and the first command becomes 6.
      id = NextItemId();
      assign(id);
    }
    seen.push_back(id);
  };
  for (Node* n : AllNodes()) check(n->itemId(), [n](int32_t id) { n->SetItemId(id); });
  for (Command* c : AllCommands()) check(c->itemId(), [c](int32_t id) { c->SetItemId(id); });
}

void Story::CleanupComponents() {
  std::set<const Command*> referenced;
  for (Node* n : AllNodes()) {
    // References are gathered from all the nodes before anything is deleted, so a command stays if
    // at least one node lists it.
    for (const auto& entry : n->commandList()) referenced.insert(entry.Get());
  }
  for (Command* c : AllCommands()) {
    if (referenced.count(c)) continue;
    engine::Log::Info(engine::text::Format("The command \"{0}\" will be deleted because it was unreferenced.",
                                           c->name() + " (" + Utils::TypeNames::FullName(typeid(*c)) + ")"));
    engine::Object::DestroyImmediate(c);
  }
}

std::string Story::GetUniqueNodeKey(const std::string& originalKey, const Node* ignoreNode) const {
  std::string base = Trim(originalKey);
  if (base.empty()) base = "New Node";
  std::string candidate = base;
  int counter = 1;
  const std::vector<Node*> nodes = AllNodes();
  bool clashed = true;
  while (clashed) {
    clashed = false;
    for (const Node* n : nodes) {
      if (n == ignoreNode) continue;
      if (SameIgnoringCase(n->nodeName(), candidate)) {
        // The new candidate has not been compared with the nodes already passed, so a clash forces
        // another full pass. With nodes Intro and intro1, the key Intro becomes Intro1, then
        // Intro2, which the second pass accepts.
        candidate = base + std::to_string(counter++);
        clashed = true;
      }
    }
  }
  return candidate;
}

// Walks the outputs depth first and returns the longest path below the node plus one. For a chain
// A, B, C started at step 0, maxPreviousNode becomes 0, 1, 2 and maxNextNode 2, 1, 0, and the call
// for A returns 3.
int Story::ComputeLocationProgression(Node* node, int step, std::vector<Node*>* nodeStack) {
  std::vector<Node*> ownStack;
  std::vector<Node*>& stack = nodeStack ? *nodeStack : ownStack;
  stack.push_back(node);
  int largest = 0;
  for (const auto& entry : node->outputs()) {
    Node* output = entry.Get();
    // The stack holds the path from the start to this node, so an output found on it would close a
    // cycle and is skipped.
    if (!output || std::find(stack.begin(), stack.end(), output) != stack.end()) {
      engine::Log::Warning("Skipping node in progression computation");
      continue;
    }
    int contribution;
    // A node with a known path below it is not walked again. A leaf has 0 here and is simply
    // recomputed.
    if (output->maxNextNode > 0) {
      contribution = output->maxNextNode + 1;
      output->maxPreviousNode = std::max(output->maxPreviousNode, step + 1);
    } else {
      contribution = ComputeLocationProgression(output, step + 1, &stack);
    }
    largest = std::max(largest, contribution);
  }
  node->maxPreviousNode = std::max(step, node->maxPreviousNode);
  node->maxNextNode = std::max(largest, node->maxNextNode);
  // Taken off the path so that another branch can reach this node without it looking like a cycle.
  stack.erase(std::find(stack.begin(), stack.end(), node));
  return largest + 1;
}

void Story::RefreshProgression(Node* node) {
  if (!node) return;
  // Reset before the outputs are visited, so a cycle back to this node finds -1 and stops. The
  // reset is needed because the computation keeps the larger of old and new values and would never
  // lower an outdated one.
  node->maxPreviousNode = -1;
  node->maxNextNode = -1;
  for (const auto& entry : node->outputs()) {
    Node* output = entry.Get();
    if (output && output->maxPreviousNode >= 0) RefreshProgression(output);
  }
}

}  // namespace Framework
