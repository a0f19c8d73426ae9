/*
 * Drives a small settings screen the way a player would, by object path, and checks both the
 * controls and the reason a tap is refused. ScreenHarness turns clicks, drags, keys and typed text
 * into input for the engine, and its results are compared with what the controls' listeners
 * recorded in the fixture. Switch requests made directly by a test need a Step before they count,
 * since they take effect at the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/InputSwitch.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"

namespace engine {
namespace {

using Tap = ScreenHarness::TapResult;

// The back key as the game's back-key manager reads it.
class BackKeyLog : public Component {
 protected:
  void Update() override {
    // The key is read straight from Input and not through the event system, so the input switch
    // does not reach it.
    if (Input::GetKeyUp(KeyCode::Escape)) Log::Info("back pressed");
  }
};

// A small settings screen: a play button, a music toggle, a name field, a
// volume slider, and a blocker that a dialog would show.
class HarnessTest : public ::testing::Test {
 protected:
  // Builds the screen and connects each control to a recorder in the fixture. The blocker is
  // created after the panel, so it covers the whole panel once a test activates it.
  void SetUp() override {
    UIFactory::CreateEventSystem()->AddComponent<BackKeyLog>();
    Canvas* canvas = UIFactory::CreateCanvas("Screen");
    RectTransform* panel = UIFactory::CreateStretched("Panel", canvas->transform());
    play = UIFactory::CreateButton("Play", panel, "Play", {200, 60});
    play->rectTransform()->SetAnchoredPosition({0, 150});
    play->onClick().AddListener([this] {
      ++plays;
      Log::Info("Play clicked");
    });
    music = UIFactory::CreateToggle("Music", panel, "Music", {200, 40});
    music->rectTransform()->SetAnchoredPosition({0, 60});
    music->onValueChanged().AddListener([this](bool on) { changes.push_back(on ? "on" : "off"); });
    name = UIFactory::CreateInputField("Name", panel, "Your name", {300, 40});
    name->rectTransform()->SetAnchoredPosition({0, -20});
    name->SetCharacterLimit(8);
    name->onEndEdit().AddListener([this](std::string text) { ended.push_back(text); });
    volume = UIFactory::CreateSlider("Volume", panel, {200, 20});
    volume->rectTransform()->SetAnchoredPosition({0, -100});
    RectTransform* blocker = UIFactory::CreateStretched("Blocker", canvas->transform());
    blocker->gameObject()->AddComponent<EmptyGraphic>();
    blocker->gameObject()->SetActive(false);
    // One frame runs before the test body, so the controls are laid out before the first tap looks
    // for them.
    h.Step();
  }

  Engine engine;
  // The harness takes a reference to the engine, so it must be declared after it.
  ScreenHarness h{engine};
  Button* play = nullptr;
  Toggle* music = nullptr;
  InputField* name = nullptr;
  Slider* volume = nullptr;
  int plays = 0;
  std::vector<std::string> changes;
  std::vector<std::string> ended;
};

TEST_F(HarnessTest, ClicksTogglesAndReadsTheScreen) {
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::Tapped);
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(h.LogContains("Play clicked"));
  EXPECT_EQ(h.LabelText("Screen/Panel/Play"), "Play");
  EXPECT_EQ(h.LabelText("Screen/Panel/Music"), "Music");
  EXPECT_TRUE(music->isOn());
  // The toggle starts on, so this tap logs "off". The next one, aimed at its label, logs "on" and
  // brings the checkmark back.
  EXPECT_EQ(h.Click("Screen/Panel/Music"), Tap::Tapped);
  EXPECT_EQ(h.Click("Screen/Panel/Music/Label"), Tap::Tapped) << "a part of the toggle takes the tap through the toggle";
  EXPECT_EQ(changes, (std::vector<std::string>{"off", "on"}));
  EXPECT_TRUE(h.IsActive("Screen/Panel/Music/Background/Checkmark"));
  EXPECT_FALSE(h.IsActive("Screen/Blocker"));
  // A path that leads nowhere counts as not active.
  EXPECT_FALSE(h.IsActive("Screen/Nothing"));
}

TEST_F(HarnessTest, TypesIntoTheFocusedField) {
  EXPECT_EQ(h.LabelText("Screen/Panel/Name/Placeholder"), "Your name");
  h.Type("lost");
  EXPECT_EQ(name->text(), "") << "nothing is focused yet";
  EXPECT_EQ(h.Click("Screen/Panel/Name"), Tap::Tapped);
  EXPECT_TRUE(name->isFocused());
  // The line break is dropped and does not end the edit: the Backspace below still reaches the
  // field.
  h.Type("Annä\n");
  EXPECT_EQ(name->text(), "Annä") << "no line breaks in a single line";
  EXPECT_EQ(h.LabelText("Screen/Panel/Name/Text"), "Annä");
  EXPECT_FALSE(name->placeholder()->enabled());
  // The last letter takes two bytes in UTF-8, so deleting a single byte would leave a broken
  // character.
  h.PressKey(KeyCode::Backspace);
  EXPECT_EQ(name->text(), "Ann") << "one whole character";
  // Three characters are present and the limit is 8, so only the first five of these eight fit.
  h.Type("abcdefgh");
  EXPECT_EQ(name->text(), "Annabcde") << "8 characters at most";
  h.PressKey(KeyCode::Return);
  EXPECT_EQ(ended, (std::vector<std::string>{"Annabcde"}));
  EXPECT_FALSE(name->isFocused());
  h.Type("x");
  EXPECT_EQ(name->text(), "Annabcde");
  // Tapping elsewhere ends an edit too.
  h.Click("Screen/Panel/Name");
  h.Click("Screen/Panel/Play");
  // The second edit changed no text, yet its end is reported too.
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(HarnessTest, DragsTheSlider) {
  EXPECT_FLOAT_EQ(volume->value(), 0.0f);
  // The value starts at 0, so reaching 0.75 shows that the press itself sets the value to 0.5
  // before the move adds 50 / 200 = 0.25.
  EXPECT_EQ(h.Drag("Screen/Panel/Volume", {50, 0}), Tap::Tapped);
  // Pressed at the middle, moved a quarter of its width to the right.
  EXPECT_NEAR(volume->value(), 0.75f, 0.01f);
  // The fill is drawn through its anchor, which has to follow the value.
  EXPECT_NEAR(volume->fillRect()->anchorMax().x, 0.75f, 0.01f);
}

// Each obstacle is removed before the next is set up, so each result names one cause. The counters
// show that a refused tap changes nothing.
TEST_F(HarnessTest, ThePlayerMeetsWhatBlocksAndDisables) {
  GameObject* blocker = h.Find("Screen/Blocker");
  ASSERT_NE(blocker, nullptr);
  blocker->SetActive(true);
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::Blocked);
  EXPECT_EQ(plays, 0);
  blocker->SetActive(false);
  play->SetInteractable(false);
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::NotInteractable);
  EXPECT_EQ(plays, 0);
  play->SetInteractable(true);
  // The group sits on the panel, so it must stop both controls below it without touching their own
  // flags.
  h.Find("Screen/Panel")->AddComponent<CanvasGroup>()->SetInteractable(false);
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::NotInteractable);
  EXPECT_EQ(h.Click("Screen/Panel/Music"), Tap::NotInteractable);
  EXPECT_TRUE(music->isOn());
  EXPECT_EQ(plays, 0);
  h.Find("Screen/Panel")->GetComponent<CanvasGroup>()->SetInteractable(true);
  play->gameObject()->SetActive(false);
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::Inactive);
  EXPECT_EQ(h.Click("Screen/Panel/Missing"), Tap::NotFound);
  play->gameObject()->SetActive(true);
  // The button's centre moves to 568 + 2000 = 2568, far beyond the screen's width of 1136.
  play->rectTransform()->SetAnchoredPosition({2000, 0});
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::OffScreen);
  EXPECT_EQ(plays, 0);
}

TEST_F(HarnessTest, WithInputOffNothingButTheBackKeyGetsThrough) {
  // The field is focused first, so that there is a selection to lose and a place where typed text
  // could wrongly end up.
  EXPECT_EQ(h.Click("Screen/Panel/Name"), Tap::Tapped);
  InputSwitch::DisableInput();
  h.Step();
  EXPECT_FALSE(InputSwitch::IsInputEnabled());
  EXPECT_FALSE(name->isFocused()) << "switching off drops the selection";
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::InputDisabled);
  EXPECT_EQ(h.Click("Screen/Panel/Music"), Tap::InputDisabled);
  h.Type("zz");
  EXPECT_EQ(plays, 0);
  EXPECT_TRUE(music->isOn());
  EXPECT_EQ(name->text(), "");
  // Cleared so that the check below can only find a line written by this key press.
  h.ClearLog();
  h.PressBack();
  EXPECT_TRUE(h.LogContains("back pressed")) << "the back key is not switched";
  InputSwitch::EnableInput();
  h.Step();
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::Tapped);
  EXPECT_EQ(plays, 1);
}

// A confirmation as the choice menu runs it: input off, 0.3 s, then on.
class Confirm : public Component {
 public:
  int done = 0;
  void Click() { StartRoutine(Run()); }

 private:
  // Input goes off before the wait, so a second tap during the 0.3 seconds cannot start another
  // confirmation. It is requested back on only after done has been counted.
  Routine Run() {
    InputSwitch::DisableInput();
    co_await WaitForSeconds(0.3);
    ++done;
    InputSwitch::EnableInput();
  }
};

TEST_F(HarnessTest, ATimedConfirmationKeepsInputOffOnTheVirtualClock) {
  auto* confirm = play->gameObject()->AddComponent<Confirm>();
  // Added beside the listener from SetUp, so a tap that gets through both counts a play and starts
  // the routine.
  play->onClick().AddListener([confirm] { confirm->Click(); });
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::Tapped);
  EXPECT_FALSE(InputSwitch::IsInputEnabled());
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::InputDisabled);
  EXPECT_EQ(plays, 1);
  // The wait runs on the engine's clock, which the harness advances, so the test does not sleep.
  h.StepSeconds(0.3);
  EXPECT_EQ(confirm->done, 1);
  EXPECT_TRUE(InputSwitch::IsInputEnabled());
  EXPECT_EQ(h.Click("Screen/Panel/Play"), Tap::Tapped);
  EXPECT_EQ(plays, 2);
}

TEST_F(HarnessTest, RawTouchesOfTwoFingers) {
  Vector2 playAt, musicAt;
  ASSERT_TRUE(h.ScreenCenterOf("Screen/Panel/Play", playAt));
  ASSERT_TRUE(h.ScreenCenterOf("Screen/Panel/Music", musicAt));
  // The panel's centre is (568, 320) on a screen of 1136 by 640, and the button sits 150 above it:
  // 320 + 150 = 470.
  EXPECT_FLOAT_EQ(playAt.x, 568);
  EXPECT_FLOAT_EQ(playAt.y, 470);
  // Both touches are queued before one Step, so they arrive in the same frame as two pointers. The
  // next Step ends one and cancels the other.
  h.Touch(3, TouchPhase::Began, playAt);
  h.Touch(4, TouchPhase::Began, musicAt);
  h.Step();
  h.Touch(3, TouchPhase::Ended, playAt);
  h.Touch(4, TouchPhase::Canceled, musicAt);
  h.Step();
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(music->isOn()) << "a cancelled touch is no tap";
}

}  // namespace
}  // namespace engine
