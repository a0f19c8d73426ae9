/*
 * Works out what the stage looks like just before a command by gathering earlier commands and
 * applying them. PreviousMatching does the walking, and the look-ups hand it a test on the class
 * or interface of a command. Its result is nearest first, so a look-up for the latest value takes
 * the front, while music and character slots are replayed from the back, in story order.
 * GetOnScreenCharacters takes the replayed slots and fills in their looks from a second walk.
 * CreateSaveAtCommand joins these results into one progression. No state is kept between calls, so
 * each look-up walks the graph again.
 */
#include "story/utils/StoryUtils.h"

#include <algorithm>
#include <set>

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IAnimAvatar.h"
#include "story/commands/IAnimExpression.h"
#include "story/commands/IAnimZoom.h"
#include "story/commands/ILocationCommand.h"
#include "story/commands/IMusicPlay.h"
#include "story/commands/IMusicStop.h"
#include "story/commands/ISecretSceneCheck.h"
#include "story/commands/IStageEntrance.h"
#include "story/commands/IStageExit.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "storytool/settings/FablerSettings.h"

namespace Framework {

using LnF::Game::Data::CharacterSnapshot;
using Pos = CharacterPosition;

namespace {

// Null and empty text both count as not set.
bool Filled(const Kestrix::BaseGame::Nullable<std::string>& text) { return text && !text->empty(); }

// The formats passed in take the node name, the command's editor index and the character name, in
// that order.
void ReplayLog(const char* format, Command* c, const std::string& name) {
  Node* node = c->node();
  engine::Log::Info(engine::text::Format(format, node ? node->nodeName() : std::string(), c->editorIndex(), name));
}

}  // namespace

// The command at commandIndex itself is left out: with index 3 the walk tests 2, 1, 0 and then
// goes to the input node. A null node gives an empty result.
std::deque<Command*> StoryUtils::PreviousMatching(Node* node, int commandIndex, const Match& match, bool firstOnly) {
  std::deque<Command*> found;
  std::set<const Node*> walked;
  int index = commandIndex;
  // The start node is entered in the set too, so a cycle leading back to it does not bring in its
  // commands from commandIndex onwards.
  while (node && walked.insert(node).second) {
    const auto& list = node->commandList();
    // An index past the end is cut to the list size, and one of zero or less skips straight to the
    // input node.
    for (int i = std::min(index, static_cast<int>(list.size())) - 1; i >= 0; --i) {
      Command* c = list[static_cast<size_t>(i)].Get();
      if (!c) {
        engine::Log::Error(engine::text::Format("Node:{0} CommandIndex:{1} is null!", node->gameObject()->name(), i));
        continue;
      }
      // Null entries have been skipped by now, so a test may dereference its command without
      // checking.
      if (match(c)) {
        found.push_back(c);
        if (firstOnly) return found;
      }
    }
    // Before the start of a node the walk goes on at the end of its first input node.
    const auto& inputs = node->inputNodeList();
    node = inputs.empty() ? nullptr : inputs.front().Get();
    // The list size as index makes the next pass begin at the last command of the input node.
    index = node ? static_cast<int>(node->commandList().size()) : 0;
  }
  return found;
}

Command* StoryUtils::GetLastCommand(Node* node, int commandIndex, const Types& commandTypes) {
  auto found = PreviousMatching(
      node, commandIndex,
      [&](Command* c) { return std::find(commandTypes.begin(), commandTypes.end(), std::type_index(typeid(*c))) != commandTypes.end(); },
      true);
  return found.empty() ? nullptr : found.front();
}

std::deque<Command*> StoryUtils::GetPreviousCommandsQueue(Node* node, int commandIndex, const Types& commandTypes) {
  return PreviousMatching(
      node, commandIndex,
      [&](Command* c) {
        // A type_index carries no inheritance, so the catalogue has to answer whether the run-time
        // class derives from the type.
        return std::any_of(commandTypes.begin(), commandTypes.end(),
                           [&](const std::type_index& t) { return CommandCatalogue::DerivesFrom(typeid(*c), t); });
      },
      false);
}

std::stack<Command*> StoryUtils::GetPreviousCommands(Node* node, int commandIndex, const Types& commandTypes) {
  std::stack<Command*> out;
  // Pushing nearest first leaves the farthest command on top: a queue of commands 5, 3, 1 pops as
  // 1, 3, 5.
  for (Command* c : GetPreviousCommandsQueue(node, commandIndex, commandTypes)) out.push(c);
  return out;
}

Kestrix::BaseGame::Nullable<std::string> StoryUtils::GetLastBackgroundName(Node* node, int commandIndex) {
  auto found = PreviousMatching(node, commandIndex, [](Command* c) { return dynamic_cast<ILocationCommand*>(c) != nullptr; }, true);
  if (found.empty()) return std::nullopt;
  auto name = dynamic_cast<ILocationCommand*>(found.front())->backgroundName();
  // The nearest location command alone decides: when its name is null or empty the result is none,
  // and the walk does not go further back.
  return Filled(name) ? name : std::nullopt;
}

Kestrix::BaseGame::Nullable<std::string> StoryUtils::GetLastAffinityCheckSecretScene(Node* node, int commandIndex) {
  auto found = PreviousMatching(node, commandIndex, [](Command* c) { return dynamic_cast<ISecretSceneCheck*>(c) != nullptr; }, true);
  if (found.empty()) return std::nullopt;
  // The name is passed on as the command holds it, so an empty one is not turned into none here.
  return dynamic_cast<ISecretSceneCheck*>(found.front())->secretSceneName();
}

std::vector<std::string> StoryUtils::GetPlayingMusic(Node* node, int commandIndex) {
  auto found = PreviousMatching(
      node, commandIndex,
      [](Command* c) { return dynamic_cast<IMusicPlay*>(c) != nullptr || dynamic_cast<IMusicStop*>(c) != nullptr; }, false);
  std::vector<std::string> playing;
  // Reverse order replays the story forwards, so a stop acts only on music started before it. Play
  // A, play B, stop A leaves B.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    if (auto* play = dynamic_cast<IMusicPlay*>(*it)) {
      // One-shot sounds are left out, since they do not go on playing.
      if (!play->isOneShot()) playing.push_back(play->eventName().value_or(""));
    } else if (auto* stop = dynamic_cast<IMusicStop*>(*it)) {
      auto at = std::find(playing.begin(), playing.end(), stop->eventName().value_or(""));
      // One entry goes per stop: a name started twice is still listed after a single stop.
      if (at != playing.end()) playing.erase(at);
    }
  }
  return playing;
}

std::map<CharacterPosition, std::string> StoryUtils::GetOnScreenCharacterNames(Node* node, int commandIndex) {
  auto found = PreviousMatching(
      node, commandIndex,
      [](Command* c) { return dynamic_cast<IStageEntrance*>(c) != nullptr || dynamic_cast<IStageExit*>(c) != nullptr; },
      false);
  std::map<Pos, std::string> slot;  // occupied slots only
  auto has = [&](Pos p) { return slot.count(p) > 0; };
  // The target slot must be free, because its name would be overwritten. The callers below check
  // this first.
  auto move = [&](Pos from, Pos to) {
    slot[to] = slot[from];
    slot.erase(from);
  };
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    Command* c = *it;
    if (auto* enter = dynamic_cast<IStageEntrance*>(c)) {
      const std::string name = enter->characterName().value_or("");
      // A character already on stage keeps its slot. Null names are read as empty, so two nameless
      // entrances count as the same character.
      if (std::any_of(slot.begin(), slot.end(), [&](const auto& s) { return s.second == name; })) {
        ReplayLog("Node:{0} Index:{1} The Character \"{2}\" is already entering in the first place.", c, name);
        continue;
      }
      const bool m = has(Pos::Middle), l = has(Pos::Left), r = has(Pos::Right);
      if (m && l && r) {
        ReplayLog("Node:{0} Index:{1} The Character \"{2}\" can not enter over four characters.", c, name);
        continue;
      }
      // A lone character in the middle makes room by going right. Entering A, B, C on an empty
      // stage gives A in Middle, then B Left and A Right, then C Middle between them.
      if (m && !l && !r) {
        move(Pos::Middle, Pos::Right);
        slot[Pos::Left] = name;
      } else if (r && !m && !l) {
        slot[Pos::Left] = name;
      } else if (l && !m && !r) {
        slot[Pos::Right] = name;
      } else if (!m) {
        // Reached with an empty stage or with both sides taken.
        slot[Pos::Middle] = name;
      } else if (!l) {
        // Middle and Right are taken here, for example after the left character of three went
        // without repositioning.
        slot[Pos::Left] = name;
      } else {
        slot[Pos::Right] = name;
      }
    } else if (auto* leave = dynamic_cast<IStageExit*>(c)) {
      const std::string name = leave->characterName().value_or("");
      auto at = std::find_if(slot.begin(), slot.end(), [&](const auto& s) { return s.second == name; });
      if (at == slot.end()) {
        ReplayLog("Node:{0} Index:{1} The Character \"{2}\" is leaving without having entered in the first place.", c,
                  name);
        continue;
      }
      const Pos leaver = at->first;
      // The slot is freed before the flags below are read, so they describe only those who stay.
      slot.erase(at);
      if (!leave->reposition()) continue;
      const bool m = has(Pos::Middle), l = has(Pos::Left), r = has(Pos::Right);
      // Two who stay end up at Left and Right, and one alone in Middle. If Left goes from a full
      // stage, Middle moves to Left; if Left goes while only Right is taken, Right moves to
      // Middle. When Middle goes from a full stage, the sides already stand correctly.
      if (leaver == Pos::Middle) {
        if (l && !r) move(Pos::Left, Pos::Middle);
        else if (r && !l) move(Pos::Right, Pos::Middle);
      } else if (leaver == Pos::Left) {
        if (m && r) move(Pos::Middle, Pos::Left);
        else if (r && !m) move(Pos::Right, Pos::Middle);
      } else if (leaver == Pos::Right) {
        if (m && l) move(Pos::Middle, Pos::Right);
        else if (l && !m) move(Pos::Left, Pos::Middle);
      }
    }
  }
  return slot;
}

bool StoryUtils::IsCharacterSnapShotReady(const CharacterSnapshot& character) {
  // Adornments are not asked for, so a character without them can still be ready.
  return Filled(character.charaAvatar) && Filled(character.charaExpression) && Filled(character.charaZoom);
}

bool StoryUtils::IsAllCharacterSnapShotReady(const std::map<CharacterPosition, std::shared_ptr<CharacterSnapshot>>& characters) {
  // Null snapshots are passed over, and an empty map counts as ready.
  return std::all_of(characters.begin(), characters.end(),
                     [](const auto& c) { return !c.second || IsCharacterSnapShotReady(*c.second); });
}

void StoryUtils::GetOnScreenCharacters(Node* node, int commandIndex, LnF::Game::Data::ProgressionSnapshot& save) {
  std::map<Pos, std::shared_ptr<CharacterSnapshot>> snapshots;
  std::vector<std::shared_ptr<CharacterSnapshot>> ordered;
  for (const auto& [position, name] : GetOnScreenCharacterNames(node, commandIndex)) {
    auto snapshot = std::make_shared<CharacterSnapshot>();
    snapshot->charaPosition = static_cast<int32_t>(position);
    snapshot->charaName = name;
    // Cleared so that the walk below sees the expression as not yet set.
    snapshot->charaExpression.reset();
    snapshot->charaAdornments.reset();
    // The map and the list share the same objects, so values filled in through the list show up in
    // the readiness test on the map.
    snapshots[position] = snapshot;
    ordered.push_back(snapshot);
  }
  auto named = [&](const Kestrix::BaseGame::Nullable<std::string>& name) -> CharacterSnapshot* {
    for (auto& s : ordered) {
      if (name && s->charaName == name) return s.get();
    }
    return nullptr;
  };
  auto changes = PreviousMatching(
      node, commandIndex,
      [](Command* c) {
        return dynamic_cast<IAnimExpression*>(c) || dynamic_cast<IAnimAvatar*>(c) || dynamic_cast<IAnimZoom*>(c);
      },
      false);
  // Changes come nearest first and a filled field is not overwritten, so the latest value wins.
  // With "smile" at command 2 and "angry" at command 6, a save at 8 gets "angry".
  for (Command* c : changes) {
    // Older changes cannot alter anything once all fields are filled. With nobody on stage this
    // ends the loop at once.
    if (IsAllCharacterSnapShotReady(snapshots)) break;
    if (auto* e = dynamic_cast<IAnimExpression*>(c)) {
      if (CharacterSnapshot* s = named(e->characterName()); s && !Filled(s->charaExpression)) s->charaExpression = e->expression();
    }
    if (auto* a = dynamic_cast<IAnimAvatar*>(c)) {
      if (CharacterSnapshot* s = named(a->characterName()); s && !Filled(s->charaAvatar)) {
        s->charaAvatar = a->avatar();
        // Adornments are taken together with the avatar, from the same command, so the two stay
        // matched.
        s->charaAdornments = a->adornment();
      }
    }
    if (auto* z = dynamic_cast<IAnimZoom*>(c)) {
      if (CharacterSnapshot* s = named(z->characterName()); s && !Filled(s->charaZoom)) s->charaZoom = z->zoom();
    }
  }
  // Defaults come last, or they would block the values found by the walk. The avatar has no
  // default and may remain unset.
  for (auto& s : ordered) {
    if (!Filled(s->charaExpression)) s->charaExpression = FablerSettings::defaultExpression();
    if (!Filled(s->charaZoom)) s->charaZoom = FablerSettings::defaultZoom();
  }
  save.characters = ordered;
}

std::shared_ptr<LnF::Game::Data::PlayerProgression> StoryUtils::CreateSaveAtCommand(Node* node, int commandIndex) {
  auto progression = std::make_shared<LnF::Game::Data::PlayerProgression>();
  Command* command = nullptr;
  // An index outside the list leaves the command null and the resume ids untouched, but the
  // snapshot is still built from the earlier commands.
  if (node && commandIndex >= 0 && static_cast<size_t>(commandIndex) < node->commandList().size())
    command = node->commandList()[static_cast<size_t>(commandIndex)].Get();
  if (command) {
    progression->resumeCommandId = command->itemId();
    progression->currentCommandId = command->itemId();
  }
  if (Story* story = node ? node->story() : nullptr) {
    progression->currentSeason = story->season();
    progression->currentEpisode = story->episode();
  }
  auto snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
  std::vector<Kestrix::BaseGame::Nullable<std::string>> music;
  for (auto& name : GetPlayingMusic(node, commandIndex)) music.emplace_back(name);
  snapshot->musicName = music;
  snapshot->backgroundName = GetLastBackgroundName(node, commandIndex);
  GetOnScreenCharacters(node, commandIndex, *snapshot);
  progression->snapshot = snapshot;
  return progression;
}

}  // namespace Framework
