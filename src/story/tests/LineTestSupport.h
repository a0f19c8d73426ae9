#pragma once
// Story lines against the data facades over a real remote service whose
// transport the test answers (the facades' harness), with the boxes from
// their templates, the screen harness, and recording stand-ins for the shop,
// the chapter analytics event, the loading overlay and the flow hub.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoryTestSupport.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "game/responsedtos/LocalizedDetailCommand.h"
#include "game/responsedtos/StoryCommandDetailsDTO.h"
#include "game/tests/FacadeTestSupport.h"

namespace story_test {

// One object fills three services and writes to the same journal, so the order of calls across
// them can be checked.
class RecordingStoryViews : public Framework::IShopView,
                            public Framework::IChapterAnalytics,
                            public Framework::ILoadingOverlay {
 public:
  void OpenEnergyShop(std::function<void()>) override { journal().Add("shop OpenEnergyShop"); }
  void SendEventGameModeChapter(int chapter, int scene, int phrase) override {
    journal().Add(engine::text::Format("chapter {0} {1} {2}", chapter, scene, phrase));
  }
  void Show() override { journal().Add("overlay Show"); }
  void Hide() override { journal().Add("overlay Hide"); }
};

class LineFixture : public ::testing::Test {
 protected:
  explicit LineFixture(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs = nullptr) : h(std::move(configs)) {}

  static constexpr const char* kSayTap = "SayDialog/DialogInput";
  static constexpr const char* kSayText = "SayDialog/DialogInput/SpeechBubble/Text";
  static constexpr const char* kNarrativeTap = "NarrativeDialog/DialogInput";
  static constexpr const char* kNarrativeText = "NarrativeDialog/DialogInput/SpeechBubble/Text";

  void SetUp() override {
    // The journal and the held list are shared between tests, so leftovers of an earlier one must
    // go first.
    journal() = Journal();
    held().clear();
    screen = std::make_unique<engine::ScreenHarness>(*h.runtime);
    engine::UIFactory::CreateEventSystem();
    // Must come before the assignments below, which it would otherwise undo.
    Framework::StoryServices::Reset();
    auto& services = Framework::StoryServices::Current();
    services.assets = assets;
    services.audio = audio;
    // The same recorder serves as flow hub and as secret scene view.
    services.flow = flow;
    services.secretSceneView = flow;
    services.shopView = views;
    services.analytics = views;
    services.loadingOverlay = views;
  }
  void TearDown() override {
    // Goes first, while the runtime it was built on still exists; h is destroyed only after
    // TearDown.
    screen.reset();
    Framework::StoryServices::Reset();
  }

  // The text of a line as the server gives it, put in the facade's cache.
  static std::shared_ptr<LnF::Game::SerializableData::DetailCommandConfig> Text(int32_t id, const std::string& text) {
    auto record = std::make_shared<LnF::Game::SerializableData::DetailCommandConfig>();
    record->commandId = id;
    record->commandType = LnF::Game::Config::CommandType::DIALOGUE;
    record->storyText = text;
    return record;
  }
  // Marks the cache as holding season 1 and the given episode, then files each record under its
  // command id. A record with the same id is replaced; others already there stay, even if the
  // episode changes.
  void Cache(std::vector<std::shared_ptr<LnF::Game::SerializableData::DetailCommandConfig>> records,
             int32_t episode = 1) {
    auto& center = h.Center();
    center.cachedSeason = 1;
    center.cachedEpisode = episode;
    for (auto& r : records) center.cachedCommands[r->commandId] = r;
  }
  // What the server answers to ReadCommandList.
  static facade_test::Reply Details(std::vector<std::shared_ptr<LnF::Game::SerializableData::DetailCommandConfig>> records) {
    // The season and episode are fixed at 1 here, while Cache can take another episode.
    auto dto = std::make_shared<LnF::ResponseDTOs::StoryCommandDetailsDTO>();
    dto->season = 1;
    dto->episode = 1;
    std::vector<std::shared_ptr<LnF::ResponseDTOs::LocalizedDetailCommand>> lines;
    for (auto& r : records) {
      auto localized = std::make_shared<LnF::ResponseDTOs::LocalizedDetailCommand>();
      // The texts are given twice, on the wrapper and inside the record it points to, and both
      // come from the same source.
      localized->storyText = r->storyText;
      localized->choiceTexts = r->texts;
      localized->command = r;
      lines.push_back(localized);
    }
    dto->commandLocConfigs = std::move(lines);
    return facade_test::Reply{0, "", facade_test::ResultText(dto)};
  }

  // Builds the story from the document's nodes and plays its first node.
  Framework::Story* Play(const std::string& nodes, bool execute = true) {
    Framework::Story* prototype = Framework::StoryDocumentLoader::LoadPrototype(Document(nodes));
    story = engine::Object::Instantiate(prototype);
    // The copy takes over the prototype's name, so tests see the name written in the document.
    story->gameObject()->SetName(prototype->gameObject()->name());
    for (Framework::Command* c : story->gameObject()->GetComponentsInChildren<Framework::Command>(true)) {
      // Attached before anything runs, otherwise the start of the first command would be missing
      // from the journal.
      c->onCommandStart().Add([](Framework::Command* started) { journal().Add(std::to_string(started->itemId())); });
    }
    // One frame lets the start hooks run before the first command does. With execute set to false
    // the story is handed back at this point, ready but not playing.
    Frames(1);
    if (!execute) return story;
    story->Execute(story->firstNode());
    Frames(4);
    return story;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted up before the tick, so that events raised during the tick carry this frame's
      // number.
      ++journal().frame;
      h.runtime->Tick();
    }
  }
  // Two taps: the first shows the rest of the line, the second ends it.
  void Read(const char* tap = kSayTap) {
    // Each tap gets a frame of its own to take effect, and four more frames follow for the next
    // command to start. A tap that misses is reported with its path, but the loop goes on.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(screen->Click(tap), engine::ScreenHarness::TapResult::Tapped) << tap;
      Frames(1);
    }
    Frames(4);
  }
  // The journal without the frame numbers.
  std::vector<std::string> Seen() const {
    std::vector<std::string> out;
    // Cuts at the first ": " only, so "5: overlay Show" becomes "overlay Show" and later colons
    // stay. Each event must contain that separator.
    for (const auto& e : journal().events) out.push_back(e.substr(e.find(": ") + 2));
    return out;
  }
  Framework::Command* CommandWithId(int32_t id) const {
    for (Framework::Command* c : story->gameObject()->GetComponentsInChildren<Framework::Command>(true)) {
      if (c->itemId() == id) return c;
    }
    return nullptr;
  }
  int64_t Energy() { return h.Center().PlayerSave()->currentEnergy(); }

  // Declared first, so it is built before the screen and destroyed after it.
  facade_test::FacadeHarness h;
  std::unique_ptr<engine::ScreenHarness> screen;
  std::shared_ptr<StandInAssets> assets = std::make_shared<StandInAssets>();
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
  std::shared_ptr<RecordingViews> flow = std::make_shared<RecordingViews>();
  std::shared_ptr<RecordingStoryViews> views = std::make_shared<RecordingStoryViews>();
  // Set by Play and null until then; the fixture does not delete it.
  Framework::Story* story = nullptr;
};

}  // namespace story_test
