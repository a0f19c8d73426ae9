#pragma once
// A hand-stepped frame loop around story objects built from story documents:
// recording stand-in commands, a stand-in asset loader that keeps the two
// frame waits of the real one, and recording stand-ins of the stage, the
// audio, the flow hub and the views.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "engine/text/Format.h"
#include "game/facade/FacadeServices.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IDialogueLine.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/loader/StoryDocumentLoader.h"
#include "story/services/StoryServices.h"

namespace story_test {

using Kestrix::BaseGame::Nullable;

// What happened, in order: "<frame>: <what>".
struct Journal {
  // Advanced by StoryFixture::Frames; 0 means that no frame has run yet.
  int frame = 0;
  std::vector<std::string> events;
  // With frame at 2, Add("secret Activate") stores "2: secret Activate".
  void Add(const std::string& what) { events.push_back(std::to_string(frame) + ": " + what); }
};
// One journal serves the whole process. SetUp assigns a fresh value to it, so a reference taken
// earlier stays valid but shows the new test's entries.
Journal& journal();

// A command whose behaviour the document picks: "continue" (at once), "hold"
// (until the test continues it), "twice" (Continue twice), "jump" (starts the
// node `jump`, then continues) or "jump-hold" (starts it and holds).
class Rec : public Framework::Command {
 public:
  std::string mode = "continue";
  // Has to be set in the document for "jump" and "jump-hold", which call Execute on it
  // unconditionally.
  engine::Handle<Framework::Node> jump;

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Field("mode", &Rec::mode).Field("jump", &Rec::jump);
  }
  void OnEnter() override;
};

// A dialogue line stand-in for the link's start hook.
class Line : public Framework::Command, public Framework::IDialogueLine {
 public:
  bool narrative = false;
  bool player = false;
  bool thinking = false;
  Nullable<std::string> speaker;
  // This field and the next are not document fields: they start true and the class changes them
  // just in the two setters, so a test can see what the start hook decided.
  bool fadeWhenDone = true;
  bool animateStart = true;

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Field("narrative", &Line::narrative)
        .Field("player", &Line::player)
        .Field("thinking", &Line::thinking)
        .Field("speaker", &Line::speaker);
  }
  bool isNarrative() const override { return narrative; }
  bool isPlayerLine() const override { return player; }
  bool isThinking() const override { return thinking; }
  Nullable<std::string> speakerName() const override { return speaker; }
  void SetFadeWhenDone(bool fade) override { fadeWhenDone = fade; }
  void SetAnimateStart(bool animate) override { animateStart = animate; }
  // Continues at once, so a test never has to dismiss a line.
  void OnEnter() override { Continue(); }
};

// A command that blocks the dialogue-line search.
class Blocker : public Framework::Command {
 public:
  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}
  // This answer is what sets the class apart from a Rec in "continue" mode, which keeps the
  // inherited GetBlock.
  bool GetBlock() const override { return true; }
  void OnEnter() override { Continue(); }
};

// Character lookups find nothing, while the item table and the album values are whatever the test
// has put in the public fields. The shared pointers start null, so a test that needs such data has
// to fill them in before the code that reads them runs.
class StandInAssets : public Framework::IStoryAssets {
 public:
  struct Call {
    std::string node;
    int commandIndex;
    std::vector<std::string> extra;
  };
  engine::Routine LoadCharacters(Framework::Story&, Framework::Node* node, int commandIndex,
                                 std::optional<std::vector<std::string>> extra) override;
  std::shared_ptr<const Framework::ICharacterDefinition> GetCharacter(const std::string&) override { return nullptr; }
  // Ends without waiting a frame and leaves no trace, unlike LoadAlbumBackground.
  engine::Routine LoadBackground(const std::string&) override { co_return; }
  void UnloadCharacters() override { journal().Add("assets UnloadCharacters"); }
  std::shared_ptr<const Lanternfall::ItemData> LoadItemTable() override { return itemTable; }
  engine::Routine LoadAlbumBackground(const std::string& name) override {
    // The journal marks the start of the load and albumLoads its end. A load begun in frame 3 is
    // journaled as "3: ..." but joins albumLoads only when the next frame resumes the routine, so
    // a test can tell a started load from a finished one.
    journal().Add("assets LoadAlbumBackground " + name);
    co_await engine::NextFrame{};
    albumLoads.push_back(name);
  }
  std::shared_ptr<const Framework::BackgroundData> albumBgData() override { return albumData; }
  std::shared_ptr<engine::Sprite> albumBgSprite() override { return albumSprite; }
  // Points into this object and is never null; with nothing set, the list is empty.
  const std::vector<engine::Handle<engine::GameObject>>* albumBgObjects() override { return &albumObjects; }
  std::vector<std::string> albumLoads;
  std::shared_ptr<const Framework::BackgroundData> albumData;
  std::shared_ptr<engine::Sprite> albumSprite;
  std::vector<engine::Handle<engine::GameObject>> albumObjects;
  std::vector<Call> calls;
  std::shared_ptr<const Lanternfall::ItemData> itemTable;
};

// Writes stage calls as journal lines that keep null and empty apart: a null avatar reads "none",
// while an empty one leaves nothing between the two spaces.
class RecordingStage : public Framework::IStoryStage {
 public:
  // Counted instead of journaled, so it does not appear in Events.
  void Initialize() override { ++initialized; }
  int initialized = 0;
  void ShowImmediately(const std::string& name, Framework::CharacterPosition position) override {
    journal().Add("stage ShowImmediately " + name + " " + std::to_string(static_cast<int>(position)));
  }
  void SetAvatarAndAdornments(const std::string& name, const Nullable<std::string>& avatar,
                              const Nullable<Names>& adornments) override {
    // A null list reads "no props", an empty one "0 props" and one with two entries "2 props".
    std::string props = adornments ? std::to_string(adornments->size()) + " props" : "no props";
    journal().Add("stage SetAvatarAndAdornments " + name + " " + avatar.value_or("none") + " " + props);
  }
  void SetExpression(const std::string& name, const Nullable<std::string>& expression) override {
    journal().Add("stage SetExpression " + name + " " + expression.value_or("none"));
  }
  void SetZoom(const std::string& name, const Nullable<std::string>& zoom, float time, bool useAlpha,
               bool zoomBackground) override {
    // Each flag prints its word or a dash, so the line ends in "alpha -" when just useAlpha is
    // set.
    journal().Add(engine::text::Format("stage SetZoom {0} {1} {2} {3} {4}", name, zoom.value_or("none"), time,
                                       useAlpha ? "alpha" : "-", zoomBackground ? "bg" : "-"));
  }
  void UpdateBlurStatus(bool blur) override { journal().Add(std::string("stage UpdateBlurStatus ") + (blur ? "on" : "off")); }
};

class RecordingAudio : public Framework::IStoryAudio {
 public:
  void PlayBGM(const std::string& name, float fadeIn) override {
    journal().Add(engine::text::Format("audio PlayBGM {0} {1}", name, fadeIn));
  }
  void StopBGM(const std::string& name, float fadeOut) override {
    journal().Add(engine::text::Format("audio StopBGM {0} {1}", name, fadeOut));
  }
};

// The fixture installs one object as the pause view, the secret scene view and the flow; the first
// word of an entry tells which role was called.
class RecordingViews : public Framework::IPauseView, public Framework::ISecretSceneView, public Framework::IStoryFlow {
 public:
  void HidePauseButton() override { journal().Add("pause HidePauseButton"); }
  void ShowPauseButton() override { journal().Add("pause ShowPauseButton"); }
  // Neither callback is kept or run, so nothing that waits for them goes on by itself.
  void Show(bool, std::function<void()>, std::function<void()>) override { journal().Add("secret Show"); }
  float Hide(bool isMainStory) override {
    journal().Add(std::string("secret Hide ") + (isMainStory ? "main" : "secret"));
    return 0;
  }
  void Activate() override { journal().Add("secret Activate"); }
  void GoHome(float delay) override { journal().Add(engine::text::Format("flow GoHome {0}", delay)); }
  void ReloadGame() override { journal().Add("flow ReloadGame"); }
  void LoadEpisode(const Lanternfall::EpisodeInfo& episode) override {
    journal().Add("flow LoadEpisode " + Lanternfall::EpisodeInfo(episode).ToString() + " " + episode.title.value_or(""));
  }
};

// Keeps each retry action instead of running it, so a test decides when to retry. The code is
// printed in upper-case hexadecimal: 255 reads "alert FF".
class RecordingAlert : public Kestrix::ClientSDK::IErrorHandler {
 public:
  void ErrorHandle(int32_t code, std::function<void()> retry) override {
    journal().Add(engine::text::Format("alert {0:X}", code));
    retries.push_back(std::move(retry));
  }
  std::vector<std::function<void()>> retries;
};

// An engine on a virtual clock with the stand-ins installed.
class StoryFixture : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Parses the document, builds its prototype and instantiates it into the
  // scene; every command start is journaled as "<frame>: <itemId>".
  Framework::Story* Instantiate(const std::string& document);
  // Runs count ticks one after another; zero or a negative count does nothing.
  void Frames(int count);
  // Gives the first match below this story, or null when there is none; CommandWithId works the
  // same way.
  Framework::Node* NodeNamed(Framework::Story* story, const std::string& name);
  Framework::Command* CommandWithId(Framework::Story* story, int32_t id);
  // Returns a copy, so a result kept by a test does not grow with later events.
  std::vector<std::string> Events() const { return journal().events; }

  engine::test::TempDir dir;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<StandInAssets> assets = std::make_shared<StandInAssets>();
  std::shared_ptr<RecordingStage> stage = std::make_shared<RecordingStage>();
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
  std::shared_ptr<RecordingViews> views = std::make_shared<RecordingViews>();
  std::shared_ptr<RecordingAlert> alert = std::make_shared<RecordingAlert>();
};

// Commands held by "hold" and "jump-hold", oldest first.
std::vector<engine::Handle<Framework::Command>>& held();

// A story document around the given nodes (a JSON list's items).
std::string Document(const std::string& nodes, int firstNode = 1);

}  // namespace story_test
