/*
 * Tests four small interface helpers: a label that looks up its localized text, named state
 * actions, a delayed trigger and a sound player for pointer events. The label and the trigger do
 * their work on enabling, so their tests switch objects off and on, and the trigger also needs
 * time stepped. The sound player hands its calls to one shared sink, which the test replaces with
 * a recorder.
 */
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DialogTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "ui/helpers/EnableTrigger.h"
#include "ui/helpers/LocalizedLabel.h"
#include "ui/helpers/UIEventAudioPlayer.h"
#include "ui/helpers/UIState.h"

namespace {

using namespace Lanternfall::UI;

class HelpersTest : public DialogTest::DialogFixture {};

TEST_F(HelpersTest, LocalizedLabelReadsItsTextAgainEachTimeItShows) {
  engine::Label* label = engine::UIFactory::CreateLabel("Label", engine::UIFactory::CreateCanvas("Screen")->transform(), "");
  LocalizedLabel::Attach(label, Framework::LocalizableString("HELPERS_TEST_GREETING"));
  EXPECT_EQ(label->text(), "HELPERS_TEST_GREETING") << "an id without a text shows the id";
  Framework::LocalizationManager::LoadAdditionalLoacalizationString("helpers", "KEY|en|fr\nHELPERS_TEST_GREETING|Hello|Bonjour\n");
  // Switching the object off and on is what makes the label look its id up again, here after the
  // texts were added and below after the language changed.
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text(), "Hello");
  Framework::LocalizationManager::SetCurrentLanguage("fr");
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text(), "Bonjour");
}

TEST_F(HelpersTest, StateActionRunsTheFirstStateOfThatName) {
  auto* state = engine::GameObject::Create("Panel")->AddComponent<UIState>();
  std::vector<std::string> ran;
  state->states.resize(3);
  state->states[0].action = "open";
  state->states[0].stateEvent.AddListener([&ran] { ran.push_back("open 1"); });
  state->states[1].action = "close";
  state->states[1].stateEvent.AddListener([&ran] { ran.push_back("close"); });
  state->states[2].action = "open";
  state->states[2].stateEvent.AddListener([&ran] { ran.push_back("open 2"); });
  state->DoAction("open");
  // Names must match exactly: "Open" and the empty name find no state. The third state is not
  // reached either, because the search ends at the first "open".
  state->DoAction("Open");
  state->DoAction("");
  state->DoAction("close");
  EXPECT_EQ(ran, (std::vector<std::string>{"open 1", "close"}));
}

TEST_F(HelpersTest, EnableTriggerFiresAfterItsIntervalUnlessDisabledFirst) {
  engine::GameObject* object = engine::GameObject::Create("Hint");
  // Kept inactive until the interval and the listener are set, since enabling starts the
  // countdown.
  object->SetActive(false);
  auto* trigger = object->AddComponent<EnableTrigger>();
  trigger->interval = 0.5f;
  int fired = 0;
  trigger->events.AddListener([&fired] { ++fired; });

  object->SetActive(true);
  h.StepSeconds(0.4);
  EXPECT_EQ(fired, 0);
  object->SetActive(false);
  // In total 1.4 seconds pass since the enabling, well over the interval of 0.5, so a trigger that
  // was still pending would have fired by now.
  h.StepSeconds(1);
  EXPECT_EQ(fired, 0) << "disabling cancels the pending trigger";
  object->SetActive(true);
  // The countdown begins anew with this enabling, and 0.6 seconds is just past the interval.
  h.StepSeconds(0.6);
  EXPECT_EQ(fired, 1);
  h.StepSeconds(1);
  EXPECT_EQ(fired, 1) << "once per enabling";
}

// Keeps the name, start time and fade-in of each call in order, so that a test can compare them
// all at once.
struct RecordingSounds : IUISoundPlayer {
  std::vector<std::tuple<std::string, float, float>> played;
  void PlaySFX(const std::string& eventName, float startTime, float fadeIn) override {
    played.emplace_back(eventName, startTime, fadeIn);
  }
};

TEST_F(HelpersTest, AudioPlayerPlaysTheBoundSoundFromItsStart) {
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Screen");
  engine::Button* button = engine::UIFactory::CreateButton("Play", canvas->transform(), "Play");
  auto* player = button->gameObject()->AddComponent<UIEventAudioPlayer>();
  // The player component is both the source of the event and its target, and the sound name is
  // bound to the listener as a fixed argument.
  player->AddEntry(engine::EventTriggerType::PointerClick)
      .AddPersistentListener(player, "Play", &UIEventAudioPlayer::Play, std::string("ui_click"));
  player->Play("without a player");  // nothing to play through yet
  auto sounds = std::make_shared<RecordingSounds>();
  UIEventAudioPlayer::SetSoundPlayer(sounds);
  EXPECT_EQ(h.Click("Screen/Play"), engine::ScreenHarness::TapResult::Tapped);
  // The sink is shared by all players, so it is taken out again before later tests run.
  UIEventAudioPlayer::SetSoundPlayer(nullptr);
  // A single entry also shows that the earlier call without a sink was dropped and not played
  // later.
  EXPECT_EQ(sounds->played, (std::vector<std::tuple<std::string, float, float>>{{"ui_click", 0.0f, 0.0f}}));
}

}  // namespace
