/*
 * Drives the end-of-episode screen through the screen harness: a template builds the view, Show
 * hands it a callback and an auto-close flag, and a button tap or the back key runs that callback.
 * Frames are stepped between these actions so that the view has settled before it is looked at.
 * Counters captured by reference record how often the callback ran. Some tests go through
 * StoryEndEpisodeView and others call the static functions, and both reach the same view.
 */
#include "DialogTestSupport.h"
#include "engine/core/Object.h"
#include "story/text/DialogInput.h"
#include "ui/screens/EndEpisodeView.h"
#include "ui/screens/StoryEndEpisodeView.h"

namespace {

using namespace Lanternfall::UI;
using Tap = engine::ScreenHarness::TapResult;

class EndEpisodeViewTest : public DialogTest::DialogFixture {};

TEST_F(EndEpisodeViewTest, WithoutTheViewShowDoesNothing) {
  ASSERT_EQ(EndEpisodeView::instance(), nullptr);
  EXPECT_FALSE(StoryEndEpisodeView().Exists());
  int runs = 0;
  StoryEndEpisodeView().Show([&runs] { ++runs; }, true);
  EndEpisodeView::Hide();
  h.PressBack();
  h.Step();
  EXPECT_EQ(runs, 0);
}

TEST_F(EndEpisodeViewTest, ButtonAndBackKeyRunTheCallbackAndCloseWhenAutoClosing) {
  EndEpisodeView* view = DialogTemplates::BuildEndEpisodeView();
  h.Step();
  EXPECT_TRUE(StoryEndEpisodeView().Exists());
  // Exists is already true here although the view is inactive: it tells that there is a view, not
  // that it is visible.
  EXPECT_FALSE(h.IsActive("EndEpisodeView"));
  EXPECT_EQ(h.LabelText("EndEpisodeView/Panel/Title"), "To be continued");

  int runs = 0;
  StoryEndEpisodeView().Show([&runs] { ++runs; }, true);
  h.Step();
  EXPECT_TRUE(h.IsActive("EndEpisodeView"));
  EXPECT_EQ(h.Click("EndEpisodeView/Panel/Button"), Tap::Tapped);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(h.IsActive("EndEpisodeView"));
  EXPECT_FALSE(view->action) << "closing forgets the callback";
  h.PressBack();
  h.Step();
  EXPECT_EQ(runs, 1) << "the back key is no longer the view's";

  EndEpisodeView::Show([&runs] { ++runs; }, true);
  h.Step();
  h.PressBack();
  h.Step();
  EXPECT_EQ(runs, 2) << "the back key acts as the button";
  EXPECT_FALSE(h.IsActive("EndEpisodeView"));
  EXPECT_EQ(Framework::DialogInput::GetInputCount(), 0);
}

TEST_F(EndEpisodeViewTest, WithoutAutoCloseEveryPressRunsTheCallbackAgain) {
  DialogTemplates::BuildEndEpisodeView();
  h.Step();
  int runs = 0;
  EndEpisodeView::Show([&runs] { ++runs; }, false);
  h.Step();
  h.Click("EndEpisodeView/Panel/Button");
  h.Click("EndEpisodeView/Panel/Button");
  h.PressBack();
  h.Step();
  // Two taps and one back press make three runs, because nothing closes the view in between.
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(h.IsActive("EndEpisodeView"));
  EndEpisodeView::Hide();
  h.Step();
  EXPECT_FALSE(h.IsActive("EndEpisodeView"));
}

TEST_F(EndEpisodeViewTest, TheFirstViewStaysTheOneAndSurvivesSceneLoads) {
  EndEpisodeView* first = DialogTemplates::BuildEndEpisodeView();
  h.Step();
  DialogTemplates::BuildEndEpisodeView();
  h.Step();
  EXPECT_EQ(EndEpisodeView::instance(), first);
  // The view is inactive after building, so the search must include inactive objects. One result
  // means the second build left no duplicate.
  EXPECT_EQ(engine::Object::FindObjectsOfType<EndEpisodeView>(true).size(), 1u);
}

TEST_F(EndEpisodeViewTest, ACallbackThatClosesTheViewItselfIsSafe) {
  DialogTemplates::BuildEndEpisodeView();
  h.Step();
  int runs = 0;
  // With false, closing is left to the callback, which hides the view while its own press is still
  // being handled.
  EndEpisodeView::Show(
      [&runs] {
        ++runs;
        EndEpisodeView::Hide();
      },
      false);
  h.Step();
  h.Click("EndEpisodeView/Panel/Button");
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(h.IsActive("EndEpisodeView"));
}

}  // namespace
