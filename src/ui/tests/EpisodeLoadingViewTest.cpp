/*
 * Tests the episode loading screen against an installed flow object that plays the hub's part. The
 * tests write progress, level and the clicked state into the flow, step a frame so the view picks
 * them up, then read labels and active states through the harness. In the other direction the view
 * reports taps and asks for the return home, which the flow records. The canvas is rebuilt where a
 * test needs a different level.
 */
#include <string>

#include "DialogTestSupport.h"
#include "ScreenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "engine/ui/controls/Slider.h"
#include "ui/screens/EpisodeLoadingView.h"
#include "ui/templates/ScreenTemplates.h"

namespace {

using namespace Lanternfall::UI;
using Tap = engine::ScreenHarness::TapResult;

constexpr const char* kRoot = "EpisodeLoadingCanvas/TapArea";

class EpisodeLoadingViewTest : public DialogTest::DialogFixture {
 public:
  EpisodeLoadingView* Build() {
    EpisodeLoadingView* view = ScreenTemplates::BuildEpisodeLoadScreen();
    h.Step();
    return view;
  }
  std::string Path(const std::string& part) const { return std::string(kRoot) + "/" + part; }

  ScreenTest::InstalledFlow flow;
};

TEST_F(EpisodeLoadingViewTest, PercentIsTruncatedAndTheSliderFollowsTheProgress) {
  // 0.29f is stored slightly below 0.29, so multiplying it in double precision and truncating
  // would give 28, while 29 is expected. At the other end 0.9999f must stay at 99, as rounding
  // would announce 100% too early.
  const struct {
    float progress;
    const char* text;
  } cases[] = {{0.0f, "Loading... 0%"}, {0.29f, "Loading... 29%"}, {0.5f, "Loading... 50%"},
               {0.999f, "Loading... 99%"}, {0.9999f, "Loading... 99%"}};
  EpisodeLoadingView* view = Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    flow->progress = c.progress;
    h.Step();
    EXPECT_EQ(h.LabelText(Path("Progress/Text")), c.text);
    EXPECT_FLOAT_EQ(view->loadingValue->value(), c.progress);
    EXPECT_FALSE(h.IsActive(Path("Completed")));
  }
}

TEST_F(EpisodeLoadingViewTest, CompletedMarkerShowsOnlyThreeTenthsOfASecondAfterTheEnd) {
  Build();
  flow->progress = 1.0f;
  h.Step();
  EXPECT_EQ(h.LabelText(Path("Progress/Text")), "Loading... 100%");
  // Taken after the step in which the view saw full progress, so the difference below measures the
  // view's own delay.
  const double reached = engine::Time::time();
  while (!h.IsActive(Path("Completed"))) {
    EXPECT_TRUE(h.IsActive(Path("Progress"))) << "the progress group stays until the marker shows";
    h.Step();
    // Ends the loop with a failure if the marker doesn't show within a second.
    ASSERT_LT(engine::Time::time() - reached, 1.0);
  }
  // The marker can only appear on a frame, so the tolerance is one and a half frames at 60 per
  // second.
  EXPECT_NEAR(engine::Time::time() - reached, EpisodeLoadingView::kCompletedDelay, 1.5 / 60.0);
  EXPECT_FALSE(h.IsActive(Path("Progress")));
}

TEST_F(EpisodeLoadingViewTest, OnlyTheFirstTapAfterLoadingIsTaken) {
  Build();
  flow->progress = 0.6f;
  h.Step();
  // Tapped only means that the button took the tap. Whether it counted is seen in the flow's
  // clicked state.
  EXPECT_EQ(h.Click(kRoot), Tap::Tapped);
  EXPECT_FALSE(flow->clicked) << "a tap before the end of loading is ignored";

  flow->progress = 1.0f;
  h.Step();
  EXPECT_EQ(h.Click(kRoot), Tap::Tapped);
  EXPECT_TRUE(flow->clicked);
  EXPECT_EQ(h.Click(kRoot), Tap::NotInteractable) << "the button stops taking taps";
  EXPECT_EQ(flow->waitForClickSets, 1);
}

TEST_F(EpisodeLoadingViewTest, TapIsIgnoredWhileTheHubAlreadyWaitsForIt) {
  EpisodeLoadingView* view = Build();
  flow->progress = 1.0f;
  // The handler is called directly with the click already recorded. It must neither record it
  // again nor switch the button off.
  flow->clicked = true;
  view->OnLoadingClick();
  EXPECT_EQ(flow->waitForClickSets, 0);
  EXPECT_TRUE(view->button->interactable());
}

TEST_F(EpisodeLoadingViewTest, LabelsShowTheEpisodeAndASideEpisodeHasNoNumber) {
  flow->level = ScreenTest::Episode("The Last Lantern", 1, 2);
  Build();
  EXPECT_EQ(h.LabelText(Path("Title")), "The Last Lantern");
  EXPECT_EQ(h.LabelText(Path("Season")), "Season 1");
  EXPECT_EQ(h.LabelText(Path("Episode")), "Episode 2");
  // Removed at once, so that the paths looked up after the second Build can't find the old canvas.
  engine::Object::DestroyImmediate(h.Find("EpisodeLoadingCanvas"));

  flow->level = ScreenTest::Episode("CHARACTER_MARA", 1, 1, true);
  Build();
  EXPECT_EQ(h.LabelText(Path("Title")), "Mara") << "the title is a localization id";
  EXPECT_FALSE(h.IsActive(Path("Episode")));
  EXPECT_EQ(h.LabelText(Path("Season")), "");
}

TEST_F(EpisodeLoadingViewTest, ErrorsReturnHomeAfterASecondWithoutRetryAndEndWithTheView) {
  Build();
  flow->RaiseNetworkError();
  flow->RaiseLoadingError();
  EXPECT_EQ(flow->goHomeDelays, (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(flow->retries, 0);
  // Destroy takes effect with the frame, so the handlers are checked after a step. Both lists must
  // be empty, or a later error would call a view that is gone.
  engine::Object::Destroy(h.Find("EpisodeLoadingCanvas"));
  h.Step();
  EXPECT_TRUE(flow->network.empty());
  EXPECT_TRUE(flow->loading.empty());
}

TEST_F(EpisodeLoadingViewTest, WithoutAHubTheScreenShowsNothingAndTakesNoTap) {
  // Replaces the flow installed by the fixture with none. The button still takes the tap, but
  // there is nothing to report it to.
  ScreenFlow::Install(nullptr);
  Build();
  h.StepSeconds(1.0);
  EXPECT_EQ(h.LabelText(Path("Progress/Text")), "Loading... 0%");
  EXPECT_EQ(h.Click(kRoot), Tap::Tapped);
  EXPECT_FALSE(h.IsActive(Path("Completed")));
}

}  // namespace
