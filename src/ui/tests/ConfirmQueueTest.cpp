/*
 * Plays short scripts of requests, taps and waits against the one shared confirm view and checks
 * which contents opened, in which order, and which actions ran. A script is a list of steps that
 * Run carries out one by one; an Open listener fills shown, and the button callbacks fill ran. The
 * options of the confirm on screen decide whether it returns after a newer request, is dropped, or
 * keeps the newer one out. Each case must also end with an empty queue.
 */
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/routine/MainThread.h"
#include "ui/backkey/AndroidQuit.h"
#include "ui/core/UIEventTrigger.h"

namespace {

using Lanternfall::UI::AndroidQuit;
using Lanternfall::UI::UIConfirmView;
using Lanternfall::UI::UIEventTriggerType;
using Options = UIConfirmView::Options;

enum class Op {
  Show,       // a request with content and options
  Hide,       // UIConfirmView::Hide from code
  Exit,       // the exit confirm
  Back,       // the back key
  Right,      // a tap on the right button
  Wait,       // seconds
  SlowHides,  // from now on the object goes inactive 0.5 s after a close, as with a hide animation
};

// The defaults fit the short helpers below: a step that needs no content leaves it empty, and a
// wait lasts 0.1 seconds unless told otherwise.
struct Step {
  Op op;
  std::string content = "";
  Options options = Options::Null;
  double seconds = 0.1;
};

Step Show(std::string content, Options options = Options::Null) { return {Op::Show, std::move(content), options}; }
Step Do(Op op) { return {op}; }
Step Wait(double seconds = 0.1) { return {Op::Wait, "", Options::Null, seconds}; }

class ConfirmQueueTest : public DialogTest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // Every opening, by the content it shows.
    confirm->trigger->AddEntry(UIEventTriggerType::Open).AddListener([this] {
      shown.push_back(confirm->contentLabel->text());
    });
  }

  void Run(const Step& step) {
    switch (step.op) {
      case Op::Show: {
        // Each button's entry carries the content of its request, so right:B in ran tells that B's
        // button ran and not that of the confirm it replaced.
        std::string c = step.content;
        UIConfirmView::Show(c, engine::TextAnchor::MiddleCenter, "L", [this, c] { ran.push_back("left:" + c); }, "R",
                            [this, c] { ran.push_back("right:" + c); }, step.options);
        break;
      }
      case Op::Hide: UIConfirmView::Hide(); break;
      case Op::Exit: AndroidQuit::OnQuitApp(); break;
      case Op::Back: h.PressBack(); break;
      case Op::Right: EXPECT_EQ(h.Click("UIConfirmView/Panel/RightButton"), engine::ScreenHarness::TapResult::Tapped); break;
      case Op::Wait: h.StepSeconds(step.seconds); break;
      case Op::SlowHides: SlowHides(); break;
    }
  }

  // Changes the view for the rest of the test: closing it no longer hides it at once, which leaves
  // a window of half a second in which new requests have to wait.
  void SlowHides() {
    for (auto& entry : confirm->trigger->Triggers()) {
      if (entry.eventID != UIEventTriggerType::Close) continue;
      // Drops the listeners already on the close event. If they stayed, they could still hide the
      // object at once and the window would be lost.
      entry.callback = {};
      // The delayed call holds a handle and tests it, because the object may be destroyed before
      // the half second is over.
      engine::Handle<engine::GameObject> object(confirm->gameObject());
      entry.callback.AddListener([object] {
        engine::MainThread::Post([object] {
          if (object) object->SetActive(false);
        }, 0.5);
      });
    }
  }

  std::vector<std::string> shown;
  std::vector<std::string> ran;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> shown;  // contents in the order they opened
  std::vector<std::string> ran;
  bool activeAtEnd;
  std::vector<std::string> warnings;
};

class ConfirmQueueCases : public ConfirmQueueTest, public ::testing::WithParamInterface<Case> {};

// Runs the whole script before checking, so the vectors hold the full history and only the active
// flag describes the end.
TEST_P(ConfirmQueueCases, RequestsOverrideWaitOrAreDroppedByTheShownOnesFlags) {
  const Case& c = GetParam();
  for (const Step& step : c.steps) Run(step);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(ran, c.ran);
  EXPECT_EQ(confirm->gameObject()->activeSelf(), c.activeAtEnd);
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "Current Confirm"), c.warnings);
  // Checked for each case, even those that end with a confirm showing: no close may be pending and
  // no request may be left waiting.
  EXPECT_FALSE(confirm->waittingClose);
  EXPECT_TRUE(confirm->waittingStack.empty());
}

const Options AutoClose = Options::AutoClose;

// In the slow hide case B and C both arrive while A is closing. They are stacked, so C opens first
// and B follows once C has closed, and each wait of one second outlasts the hide of 0.5. In the
// last case C is requested right after B's button, before the kept A has returned, so C shows
// first and A comes back after it. A confirm without AutoClose or Keep, like the plain A, does not
// return once a newer request has replaced it.
INSTANTIATE_TEST_SUITE_P(
    Queue, ConfirmQueueCases,
    ::testing::Values(
        Case{"KeptRequestComesBackAfterTheOneThatOverrodeIt",
             {Show("A", Options::Keep), Wait(), Show("B", AutoClose), Wait(), Do(Op::Right), Wait()},
             {"A", "B", "A"}, {"right:B"}, true, {}},
        Case{"PlainRequestIsDroppedByANewerOne",
             {Show("A"), Wait(), Show("B", AutoClose), Wait(), Do(Op::Right), Wait()},
             {"A", "B"}, {"right:B"}, false, {}},
        Case{"RequestMeetingCannotOverrideIsDroppedAndNeverRuns",
             {Show("A", Options::CannotOverride), Wait(), Show("B", AutoClose), Wait(), Do(Op::Back), Wait()},
             {"A"}, {}, false, {"Current Confirm A  cannot override"}},
        Case{"TwoRequestsDuringAHideShowNewestFirst",
             {Do(Op::SlowHides), Show("A"), Wait(), Do(Op::Hide), Show("B", AutoClose), Show("C", AutoClose), Wait(1),
              Do(Op::Right), Wait(1), Do(Op::Right), Wait(1)},
             {"A", "C", "B"}, {"right:C", "right:B"}, false, {}},
        Case{"HideWithNothingShownLeavesTheExitConfirmFree",
             {Do(Op::Hide), Wait(), Do(Op::Hide), Wait(), Do(Op::Exit), Wait()},
             {"Leave the game?"}, {}, true, {}},
        Case{"BackKeyHidesThroughTheQueueWithoutEitherAction",
             {Show("A", Options::Keep), Wait(), Show("B"), Wait(), Do(Op::Back), Wait()},
             {"A", "B", "A"}, {}, true, {}},
        Case{"ExitConfirmComesBackAfterAConfirmAskedForMeanwhile",
             {Do(Op::Exit), Wait(), Show("B", AutoClose), Wait(), Do(Op::Right), Wait()},
             {"Leave the game?", "B", "Leave the game?"}, {"right:B"}, true, {}},
        Case{"RequestShownDuringTheHandOverShowsFirst",
             {Show("A", Options::Keep), Wait(), Show("B", AutoClose), Wait(), Do(Op::Right), Show("C", AutoClose),
              Wait(), Do(Op::Right), Wait()},
             {"A", "B", "C", "A"}, {"right:B", "right:C"}, true, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
