/*
 * Tests the dialogs, the configs that fill them from text ids, and the overlays that cover the
 * screen. An open view holds one input block, and a dialog also holds one back-key handler;
 * closing or destroying it must give back exactly what it took. The block count is shared by the
 * views, so tests note it first and compare differences. The shared dialogs come from the fixture
 * and are opened through static calls, while custom views are built by the test and opened
 * directly or through a config.
 */
#include <climits>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/config/UIAlertConfig.h"
#include "ui/config/UIConfirmConfig.h"
#include "ui/config/UICustomAlertConfig.h"
#include "ui/config/UICustomConfirmConfig.h"
#include "ui/config/UIEnergyAlertConfig.h"
#include "ui/overlays/UILoadingOverlay.h"
#include "ui/overlays/UILoadingView.h"
#include "ui/overlays/UIWaittingView.h"

namespace {

using namespace Lanternfall::UI;
using Framework::DialogInput;
using Tap = engine::ScreenHarness::TapResult;

class ViewTest : public DialogTest::DialogFixture {};

TEST_F(ViewTest, OpeningCountsOneBlockAndOneHandlerAndClosingGivesThemBack) {
  auto* custom = DialogTemplates::BuildCustomAlertView("Notice", engine::UIFactory::CreateCanvas("Screen")->transform());
  // Taken before opening, so the checks measure only what this view adds.
  const int blocks = DialogInput::GetInputCount();
  custom->Show("one", std::nullopt, nullptr, false);
  // Showing an open view again logs another open line but must not take a second block, or a
  // single close would leave the input blocked.
  custom->Show("two", std::nullopt, nullptr, false);
  EXPECT_EQ(DialogInput::GetInputCount(), blocks + 1) << "an open view holds one block";
  EXPECT_EQ(Handlers().size(), 1u);
  EXPECT_EQ(Lines(engine::LogLevel::Info, "Notice"), (std::vector<std::string>{"Notice open!", "Notice open!"}));
  custom->Close();
  EXPECT_EQ(DialogInput::GetInputCount(), blocks);
  EXPECT_TRUE(Handlers().empty());
  EXPECT_EQ(Lines(engine::LogLevel::Info, "Notice").back(), "Notice close!");
  custom->Close();
  EXPECT_EQ(DialogInput::GetInputCount(), blocks) << "a second close gives back nothing more";

  // A view destroyed while open takes its handler and its block with it.
  custom->Show("three", std::nullopt, nullptr, false);
  engine::Object::Destroy(custom->gameObject());
  // Destroy takes effect at the end of the frame, so block and handler are checked after a step.
  h.Step();
  EXPECT_EQ(DialogInput::GetInputCount(), blocks);
  EXPECT_TRUE(Handlers().empty());
}

TEST_F(ViewTest, SharedDialogsKeepTheFirstInstanceAndHideAtWake) {
  EXPECT_FALSE(alert->gameObject()->activeSelf());
  UIAlertView* second = DialogTemplates::BuildAlertView();
  // The surplus dialog is gone after this step, so its pointer must not be used any more.
  h.Step();
  EXPECT_EQ(UIAlertView::instance(), alert);
  // The true includes inactive objects; without it the hidden dialog would not be counted.
  EXPECT_EQ(engine::Object::FindObjectsOfType<UIAlertView>(true).size(), 1u);
  (void)second;
}

TEST_F(ViewTest, AlertButtonRunsTheActionThenClosesWhenItAutoCloses) {
  for (bool autoClose : {true, false}) {
    SCOPED_TRACE(autoClose);
    int presses = 0;
    // Show gets no button text below, so the button falls back to this default.
    UIAlertView::SetDefaultText("Fine");
    UIAlertView::Show("Saved", engine::TextAnchor::UpperLeft, std::nullopt, [&presses] { ++presses; }, autoClose);
    h.Step();
    EXPECT_EQ(h.LabelText("UIAlertView/Panel/Button"), "Fine");
    EXPECT_EQ(alert->contentLabel->alignment(), engine::TextAnchor::UpperLeft);
    EXPECT_EQ(h.Click("UIAlertView/Panel/Button"), Tap::Tapped);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(h.IsActive("UIAlertView"), !autoClose);
    // Needed for the round that does not close itself. In the other round the view is already
    // closed, and the action must be gone either way.
    UIAlertView::Hide();
    EXPECT_FALSE(alert->action) << "closing drops the action";
  }
}

TEST_F(ViewTest, DialogsKeepTheirDesignSizeAndGrowWithLargerScreens) {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  auto* canvas = alert->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The scale is the smaller ratio to 1136 x 640. For 1280 x 2272 the ratios are about 1.13 and
  // 3.55, so width decides; for 3408 x 1280 they are 3 and 2, so height decides.
  const struct {
    int width, height;
    float scale;
  } screens[] = {{1136, 640, 1}, {2272, 1280, 2}, {1280, 2272, 1280.0f / 1136}, {3408, 1280, 2}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    engine::Screen::SetResolution(screen.width, screen.height);
    UIAlertView::Show("Saved", engine::TextAnchor::MiddleCenter, std::nullopt, nullptr, true);
    // The canvas takes up the new resolution in this step. Clicking afterwards shows that the
    // button is still hit at that scale.
    h.Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), screen.scale);
    EXPECT_EQ(h.Click("UIAlertView/Panel/Button"), Tap::Tapped);
    EXPECT_FALSE(h.IsActive("UIAlertView"));
  }
  // The resolution is set through a static call and would otherwise carry over into later tests.
  engine::Screen::SetResolution(width, height);
}

TEST_F(ViewTest, EnergyLabelHasOneSignAndTheMagnitude) {
  // Zero counts as a gain and gets a plus. The magnitude of INT32_MIN, 2147483648, does not fit an
  // int32_t, so negating it in that type would overflow.
  const struct {
    int32_t energy;
    const char* label;
  } cases[] = {
      {0, "+0"}, {5, "+5"}, {-3, "-3"}, {INT32_MAX, "+2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.energy);
    UIEnergyAlertView::Show("You got energy", "Gift", c.energy, engine::TextAnchor::MiddleCenter, "Take", nullptr,
                            true);
    h.Step();
    EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Energy"), c.label);
    EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Title"), "Gift");
    EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Button"), "Take");
    UIEnergyAlertView::Hide();
  }
}

TEST_F(ViewTest, ConfirmConfigClosesOnlyAfterItsEventAndItsOneShotCallback) {
  engine::GameObject* screen = engine::GameObject::Create("Screen");
  auto* config = screen->AddComponent<UIConfirmConfig>();
  // The config's strings are text ids. The left button's id is left unset on purpose, to see the
  // view's default "No".
  config->contentString = "SYSTEM_EXIT";
  config->rightButtonString = "SYSTEM_OK";
  std::vector<std::string> ran;
  config->onRightButtonClicked.AddListener([&] {
    // Noting whether the confirm is still up proves the order: the event runs before the close.
    ran.push_back(std::string("event, confirm ") + (confirm->gameObject()->activeSelf() ? "up" : "gone"));
  });
  config->OnRightButtonClickedOnce = [&] { ran.push_back("once"); };
  config->Show(UIConfirmView::Options::AutoClose);
  h.Step();
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/Content"), "Leave the game?");
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/LeftButton"), "No") << "an unset id leaves the default";
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/RightButton"), "OK");
  EXPECT_EQ(confirm->contentLabel->alignment(), engine::TextAnchor::MiddleLeft);
  // If the view closed itself as well, the confirm could be gone before the event and the one-shot
  // callback had run.
  EXPECT_FALSE(confirm->autoClose) << "the config closes the confirm, not the view";
  EXPECT_EQ(h.Click("UIConfirmView/Panel/RightButton"), Tap::Tapped);
  EXPECT_EQ(ran, (std::vector<std::string>{"event, confirm up", "once"}));
  EXPECT_FALSE(h.IsActive("UIConfirmView"));

  // The one-shot callback is gone; the event stays.
  config->Show(UIConfirmView::Options::AutoClose);
  h.Step(2);
  EXPECT_EQ(h.Click("UIConfirmView/Panel/RightButton"), Tap::Tapped);
  // Two entries from the first press and one from the event now; a one-shot callback still set
  // would have made it four.
  EXPECT_EQ(ran.size(), 3u);
  // Without AutoClose the confirm stays up; a Hide clears a set one-shot callback.
  config->OnLeftButtonClickedOnce = [&] { ran.push_back("left once"); };
  config->Show(UIConfirmView::Options::Null);
  h.Step(2);
  EXPECT_EQ(h.Click("UIConfirmView/Panel/RightButton"), Tap::Tapped);
  EXPECT_TRUE(h.IsActive("UIConfirmView"));
  config->Hide();
  EXPECT_FALSE(config->OnLeftButtonClickedOnce);
}

TEST_F(ViewTest, AlertConfigsShowLocalizedTextsWithTheirArguments) {
  engine::GameObject* screen = engine::GameObject::Create("Screen");
  auto* alertConfig = screen->AddComponent<UIAlertConfig>();
  alertConfig->contentString = "ERROR_CODE";
  // The argument is put into the localized text, so ERROR_CODE with 7 reads "Error code: 7".
  alertConfig->SetContentArgs({int64_t{7}});
  int clicks = 0;
  alertConfig->onButtonClicked.AddListener([&clicks] { ++clicks; });
  alertConfig->Show(true);
  h.Step();
  EXPECT_EQ(h.LabelText("UIAlertView/Panel/Content"), "Error code: 7");
  EXPECT_EQ(h.LabelText("UIAlertView/Panel/Button"), "OK");
  EXPECT_EQ(h.Click("UIAlertView/Panel/Button"), Tap::Tapped);
  EXPECT_EQ(clicks, 1);

  // A second config on the same object drives a different shared dialog. Its energy value goes
  // through the same label as above, with its sign.
  auto* energyConfig = screen->AddComponent<UIEnergyAlertConfig>();
  energyConfig->titleString = "SYSTEM_OK";
  energyConfig->buttonString = "SYSTEM_CANCEL";
  energyConfig->energy = -12;
  energyConfig->Show(true);
  h.Step();
  EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Title"), "OK");
  EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Button"), "Cancel");
  EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Energy"), "-12");
  energyConfig->Hide();
  EXPECT_FALSE(h.IsActive("UIEnergyAlertView"));
}

TEST_F(ViewTest, CustomConfigsDriveTheirOwnViews) {
  engine::Transform* canvas = engine::UIFactory::CreateCanvas("Screen")->transform();
  auto* alertConfig = canvas->gameObject()->AddComponent<UICustomAlertConfig>();
  // A custom config works on the view assigned here and not on a shared dialog, so this has to be
  // set before Show.
  alertConfig->alertView = DialogTemplates::BuildCustomAlertView("Notice", canvas);
  alertConfig->contentString = "SYSTEM_EXIT";
  int clicks = 0;
  alertConfig->onButtonClicked.AddListener([&clicks] { ++clicks; });
  alertConfig->Show(true);
  h.Step();
  EXPECT_EQ(h.LabelText("Screen/Notice/Content"), "Leave the game?");
  EXPECT_EQ(h.LabelText("Screen/Notice/Button"), "OK");
  EXPECT_EQ(h.Click("Screen/Notice/Button"), Tap::Tapped);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(h.IsActive("Screen/Notice"));

  auto* confirmConfig = canvas->gameObject()->AddComponent<UICustomConfirmConfig>();
  confirmConfig->confirmView = DialogTemplates::BuildCustomConfirmView("Ask", canvas);
  confirmConfig->leftButtonString = "SYSTEM_CANCEL";
  std::vector<std::string> ran;
  confirmConfig->onLeftButtonClicked.AddListener([&ran] { ran.push_back("left"); });
  // False means no auto-close: the press below runs the event but leaves the view up for the back
  // key.
  confirmConfig->Show(false);
  h.Step();
  EXPECT_EQ(h.LabelText("Screen/Ask/LeftButton"), "Cancel");
  // No id was set for the right button, so the view's default stays.
  EXPECT_EQ(h.LabelText("Screen/Ask/RightButton"), "Yes");
  EXPECT_EQ(h.Click("Screen/Ask/LeftButton"), Tap::Tapped);
  EXPECT_EQ(ran, std::vector<std::string>{"left"});
  EXPECT_TRUE(h.IsActive("Screen/Ask")) << "not auto-closing";
  // Its back key closes it without either action.
  h.PressBack();
  EXPECT_FALSE(h.IsActive("Screen/Ask"));
  // Still the one entry from the button press, so the back key ran no event.
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(ViewTest, OverlaysBlockInputButLeaveTheBackKeyToTheViewBeneath) {
  UILoadingView* loading = DialogTemplates::BuildLoadingView();
  UIWaittingView* waiting = DialogTemplates::BuildWaittingView();
  // Built while the first one exists, so the first must stay the instance and this one must be
  // gone after the step.
  DialogTemplates::BuildWaittingView();  // a later one goes away
  h.Step();
  EXPECT_EQ(UIWaittingView::Instance(), waiting);
  EXPECT_EQ(engine::Object::FindObjectsOfType<UIWaittingView>(true).size(), 1u);

  int alertActions = 0;
  UIAlertView::Show("Beneath", engine::TextAnchor::MiddleCenter, std::nullopt, [&] { ++alertActions; }, true);
  // The open alert's block is already in this count. The two overlays make it + 2, and closing all
  // three views ends at - 1.
  const int blocks = DialogInput::GetInputCount();
  UILoadingOverlay().Show();
  UIWaittingView::Instance()->Open();
  h.Step();
  EXPECT_TRUE(h.IsActive("UILoadingView"));
  EXPECT_TRUE(h.IsActive("UIWaittingView"));
  EXPECT_EQ(DialogInput::GetInputCount(), blocks + 2);
  EXPECT_EQ(h.Click("UIAlertView/Panel/Button"), Tap::Blocked) << "the overlays cover the alert";
  EXPECT_EQ(Handlers().size(), 1u) << "only the alert takes the back key";
  // The overlays stop taps but take no back-key handler, so the key reaches the alert although it
  // is covered. It closes without running its action.
  h.PressBack();
  EXPECT_FALSE(h.IsActive("UIAlertView"));
  EXPECT_EQ(alertActions, 0);
  UILoadingView::Hide();
  waiting->Close();
  EXPECT_FALSE(h.IsActive("UILoadingView"));
  EXPECT_FALSE(h.IsActive("UIWaittingView"));
  EXPECT_EQ(DialogInput::GetInputCount(), blocks - 1);
  (void)loading;
}

}  // namespace
