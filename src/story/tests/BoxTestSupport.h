#pragma once
// The dialogue boxes over a real stage: the stage fixture's character
// manager and definitions, the boxes from their built-in templates, an event
// system and the screen harness that taps them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuietAssets.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "stage/tests/CharacterStageSupport.h"
#include "story/services/StoryServices.h"
#include "story/text/NarrativeDialog.h"
#include "story/text/SayDialog.h"
#include "story/text/SpeechBubble.h"
#include "story/text/Writer.h"

namespace story_test {

// The story's view of the stage fixture's loaded definitions.
class StageDefinitions : public QuietAssets {
 public:
  explicit StageDefinitions(std::shared_ptr<stage_test::FakeLoader> loader) : loader(std::move(loader)) {}
  engine::Routine LoadCharacters(Framework::Story&, Framework::Node*, int,
                                 std::optional<std::vector<std::string>>) override {
    co_return;
  }
  std::shared_ptr<const Framework::ICharacterDefinition> GetCharacter(const std::string& name) override {
    return loader->GetCharacter(name);
  }
  engine::Routine LoadBackground(const std::string&) override { co_return; }
  std::shared_ptr<stage_test::FakeLoader> loader;
};

class BoxFixture : public stage_test::CharacterStageFixture {
 protected:
  static constexpr const char* kSayBubble = "SayDialog/DialogInput/SpeechBubble";
  static constexpr const char* kNarrativeBubble = "NarrativeDialog/DialogInput/SpeechBubble";

  void SetUp() override {
    CharacterStageFixture::SetUp();
    StartUI();
  }
  void TearDown() override {
    screen.reset();
    Framework::StoryServices::Reset();
    CharacterStageFixture::TearDown();
  }
  // A fresh engine and stage, for the next case of a table.
  void Renew() {
    screen.reset();
    NewEngine();
    BuildStage();
    StartUI();
  }
  void StartUI() {
    screen = std::make_unique<engine::ScreenHarness>(*engine);
    engine::UIFactory::CreateEventSystem();
    Framework::StoryServices::Reset();
    Framework::StoryServices::Current().assets = std::make_shared<StageDefinitions>(loader);
  }
  void Place(const stage_test::Slots& slots) {
    for (const auto& [slot, name] : slots) manager->CreateCharacter(name);
    for (const auto& [slot, name] : slots) manager->ShowImmediately(name, slot);
    Frames(1);
  }
  // Says a line in the say box (or the narration box) and lets it open.
  Framework::StoryDialogBox* Say(const std::string& speaker, const std::string& text, bool narrative = false,
                                 bool thinking = false, const std::string& overrideName = "",
                                 std::function<void()> onComplete = nullptr) {
    auto definition = loader->GetCharacter(speaker);
    Framework::StoryDialogBox* box = nullptr;
    if (narrative) {
      auto* n = Framework::NarrativeDialog::GetNarrativeDialog();
      n->gameObject()->SetActive(true);
      n->Say(text, definition.get(), overrideName, true, true, true, thinking, std::move(onComplete), false);
      box = n;
    } else {
      auto* s = Framework::SayDialog::GetSayDialog();
      s->gameObject()->SetActive(true);
      s->Say(text, definition.get(), overrideName, true, true, true, thinking, std::move(onComplete), false);
      box = s;
    }
    Frames(1);
    return box;
  }
  bool Minor(const std::string& name) const {
    engine::MaterialPropertyBlock block;
    Get(name)->characterAmbientReceiver()->renderer()->GetPropertyBlock(block);
    return !(block.GetColor("_Color2") == engine::Color{1, 1, 1, 1});
  }

  std::unique_ptr<engine::ScreenHarness> screen;
};

}  // namespace story_test
