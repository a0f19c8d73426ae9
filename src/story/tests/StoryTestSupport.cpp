#include "StoryTestSupport.h"

#include "engine/core/GameObject.h"

LNF_STORY_COMMAND(story_test::Rec, Framework::Command);
LNF_STORY_COMMAND(story_test::Line, Framework::Command);
LNF_STORY_COMMAND(story_test::Blocker, Framework::Command);

namespace story_test {

Journal& journal() {
  static Journal j;
  return j;
}

std::vector<engine::Handle<Framework::Command>>& held() {
  static std::vector<engine::Handle<Framework::Command>> list;
  return list;
}

void Rec::OnEnter() {
  if (mode == "continue") {
    Continue();
  } else if (mode == "twice") {
    Continue();
    Continue();
  } else if (mode == "jump") {
    jump->Execute();
    Continue();
  } else {
    // "hold" and "jump-hold" end here, as does a misspelled mode: the command is kept and does not
    // continue until a test calls Continue on it through held().
    if (mode == "jump-hold") jump->Execute();
    held().push_back(this);
  }
}

engine::Routine StandInAssets::LoadCharacters(Framework::Story&, Framework::Node* node, int commandIndex,
                                              std::optional<std::vector<std::string>> extra) {
  // A null node is recorded as an empty name and absent extras as an empty list, so calls cannot
  // tell an absent list from an empty one.
  calls.push_back({node ? node->nodeName() : "", commandIndex, extra.value_or(std::vector<std::string>{})});
  // The real loader has the stage create the characters, waits a frame,
  // preloads the following nodes' characters and waits another.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
}

void StoryFixture::SetUp() {
  engine::DataFolders::SetPersistent(dir.path());
  engine::PlayerPrefs::Reload();
  journal() = Journal();
  held().clear();
  engine_ = std::make_unique<engine::Engine>();
  Framework::StoryServices::Reset();
  auto& services = Framework::StoryServices::Current();
  services.assets = assets;
  services.stage = stage;
  services.audio = audio;
  services.pauseView = views;
  services.secretSceneView = views;
  services.flow = views;
  Lanternfall::Data::FacadeServices::Current().errorAlert = alert;
}

void StoryFixture::TearDown() {
  engine_.reset();
  Framework::StoryServices::Reset();
  Lanternfall::Data::FacadeServices::Reset();
  engine::PlayerPrefs::Reload();
  engine::DataFolders::SetPersistent({});
}

Framework::Story* StoryFixture::Instantiate(const std::string& document) {
  Framework::Story* prototype = Framework::StoryDocumentLoader::LoadPrototype(document);
  Framework::Story* story = engine::Object::Instantiate(prototype);
  // As the flow hub does: the copy keeps the prototype's name.
  story->gameObject()->SetName(prototype->gameObject()->name());
  for (Framework::Command* c : story->gameObject()->GetComponentsInChildren<Framework::Command>(true)) {
    // Attached once the copy exists, so starts are journaled from here on, not during the copying
    // itself.
    c->onCommandStart().Add([](Framework::Command* started) { journal().Add(std::to_string(started->itemId())); });
  }
  return story;
}

void StoryFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    // Counting before the tick makes the first tick frame 1; whatever is journaled before it reads
    // "0: ...".
    ++journal().frame;
    engine_->Tick();
  }
}

Framework::Node* StoryFixture::NodeNamed(Framework::Story* story, const std::string& name) {
  for (Framework::Node* n : story->gameObject()->GetComponentsInChildren<Framework::Node>(true)) {
    if (n->nodeName() == name) return n;
  }
  return nullptr;
}

Framework::Command* StoryFixture::CommandWithId(Framework::Story* story, int32_t id) {
  for (Framework::Command* c : story->gameObject()->GetComponentsInChildren<Framework::Command>(true)) {
    if (c->itemId() == id) return c;
  }
  return nullptr;
}

std::string Document(const std::string& nodes, int firstNode) {
  return R"({"format": 1, "name": "S01E01", "m_Title": "Rain", "m_Season": 1, "m_Episode": 1, "m_FirstNode": )" +
         std::to_string(firstNode) + R"(, "nodes": [)" + nodes + "]}";
}

}  // namespace story_test
