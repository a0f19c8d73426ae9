/*
 * Presses the back key through the screen harness and checks which registered handler answers. One
 * test runs a table on a single fixture: each case arranges views or the quit handler, presses
 * back once, compares recorded actions, active views and the logged handler list, then empties
 * that list for the next case. Another follows the exit confirm through its buttons up to
 * quitting. The last works on the handler list directly, where the identity of a handler and the
 * lifetime of its object decide what stays and what runs.
 */
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/backkey/AndroidQuit.h"
#include "ui/backkey/EscapeHandler.h"
#include "ui/errors/ErrorHandler.h"

namespace {

using Lanternfall::UI::AndroidEscapeManager;
using Lanternfall::UI::AndroidQuit;
using Lanternfall::UI::ErrorHandler;
using Lanternfall::UI::EscapeHandler;
using Lanternfall::UI::UIAlertView;
using Lanternfall::UI::UIConfirmView;
using Tap = engine::ScreenHarness::TapResult;

class BackKeyTest : public DialogTest::DialogFixture {
 public:
  // Builds a callback that appends its name to ran, so one vector shows both which actions ran and
  // in what order. The callback holds the fixture's pointer and must not outlive the test.
  std::function<void()> Count(const std::string& what) {
    return [this, what] { ran.push_back(what); };
  }
  std::vector<std::string> ran;
};

TEST_F(BackKeyTest, OnlyTheNewestHandlerRuns) {
  struct Case {
    const char* name;
    std::function<void(BackKeyTest&)> arrange;
    std::vector<std::string> ran;
    bool alertActive;
    bool confirmActive;
    // Expected handler lines in list order. Handler0 is the newest registration and the one a
    // press runs.
    std::vector<std::string> dump;
  };
  const std::vector<Case> cases = {
      {"an alert closes without its action",
       [](BackKeyTest& t) {
         UIAlertView::Show("Saved", engine::TextAnchor::MiddleCenter, std::nullopt, t.Count("alert"), true);
       },
       {}, false, false, {"Handler0:Lanternfall.UI.UIAlertView.OnBackKey"}},
      {"an error alert runs its action, so the retry is never lost",
       [](BackKeyTest& t) { ErrorHandler().ErrorHandle(1441794, t.Count("retry")); },
       {"retry"}, false, false, {"Handler0:Lanternfall.UI.UIAlertView.OnBackKey"}},
      {"a confirm hides without either action",
       [](BackKeyTest& t) {
         UIConfirmView::Show("Sure?", engine::TextAnchor::MiddleCenter, std::nullopt, t.Count("left"), std::nullopt,
                             t.Count("right"), UIConfirmView::Options::AutoClose);
       },
       {}, false, false, {"Handler0:Lanternfall.UI.UIConfirmView.Hide"}},
      {"with no view open the exit confirm shows",
       [](BackKeyTest&) { AndroidQuit::TurnOn(); },
       {}, false, true, {"Handler0:Lanternfall.UI.AndroidQuit.OnQuitApp"}},
      {"the newest view goes first, the quit handler stays below",
       [](BackKeyTest& t) {
         // The quit handler goes in before the alert, so the alert ends up in front of it. One
         // press closes the alert, and the exit confirm stays hidden because the handler below is
         // not reached.
         AndroidQuit::TurnOn();
         UIAlertView::Show("Saved", engine::TextAnchor::MiddleCenter, std::nullopt, t.Count("alert"), true);
       },
       {}, false, false,
       {"Handler0:Lanternfall.UI.UIAlertView.OnBackKey", "Handler1:Lanternfall.UI.AndroidQuit.OnQuitApp"}},
      {"an empty handler list dumps nothing and does nothing", [](BackKeyTest&) {}, {}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    h.Step();
    // Drops what arranging the case logged, so the lines compared below come from the press alone.
    h.ClearLog();
    h.PressBack();
    h.Step(2);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(alert->gameObject()->activeSelf(), c.alertActive);
    EXPECT_EQ(confirm->gameObject()->activeSelf(), c.confirmActive);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Handler"), c.dump);
    // Back to no handlers for the next case.
    AndroidQuit::TurnOff();
    // The exit confirm case ends with its confirm still showing, so it is closed here. The other
    // cases arrive with nothing open, and hiding must do no harm then.
    UIConfirmView::Hide();
    UIAlertView::Hide();
    h.Step(2);
    ran.clear();
    // An assert rather than an expect, since a leftover handler would shift the numbering in the
    // dump of each later case.
    ASSERT_TRUE(Handlers().empty());
  }
}

TEST_F(BackKeyTest, ExitConfirmHidesOnLeftAndBackAndQuitsOnRight) {
  AndroidQuit::TurnOn();
  h.PressBack();
  h.Step();
  ASSERT_TRUE(h.IsActive("UIConfirmView"));
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/Content"), "Leave the game?");
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/LeftButton"), "No");
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/RightButton"), "Yes");
  EXPECT_EQ(h.Click("UIConfirmView/Panel/LeftButton"), Tap::Tapped);
  h.Step();
  EXPECT_FALSE(h.IsActive("UIConfirmView"));
  // A second press while it shows hides it again.
  h.PressBack();
  h.Step();
  ASSERT_TRUE(h.IsActive("UIConfirmView"));
  h.PressBack();
  h.Step();
  EXPECT_FALSE(h.IsActive("UIConfirmView"));
  // Neither the left button nor the second back press may have quit the game so far.
  EXPECT_FALSE(engine.isQuitting());

  // The right button quits through the engine, which saves the preferences.
  engine::PlayerPrefs::SetString("unsaved", "kept");
  h.PressBack();
  h.Step();
  EXPECT_EQ(h.Click("UIConfirmView/Panel/RightButton"), Tap::Tapped);
  h.Step(2);
  EXPECT_TRUE(engine.isQuitting());
  // Reading the value again after a reload shows that it was stored and not only held in memory.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetString("unsaved"), "kept");
}

TEST_F(BackKeyTest, HandlersAreKeptOnceAndNamedInTheDump) {
  AndroidEscapeManager* manager = AndroidEscapeManager::Instance();
  int calls = 0;
  EscapeHandler anonymous([&calls] { ++calls; });
  manager->Register(anonymous);
  manager->Register(anonymous);
  EXPECT_EQ(manager->handlers().size(), 1u) << "the same handler twice keeps one entry";
  // This lambda reads the same as the first, yet it is a separate handler, so it matches no entry
  // and the list keeps its one.
  manager->Unregister(EscapeHandler([&calls] { ++calls; }));
  EXPECT_EQ(manager->handlers().size(), 1u) << "another call is another handler";

  // Opening a view twice registers it once.
  auto* custom = Lanternfall::UI::DialogTemplates::BuildCustomAlertView("Notice", engine::UIFactory::CreateCanvas("Screen")->transform());
  custom->Show("one", std::nullopt, nullptr, true);
  custom->Show("two", std::nullopt, nullptr, true);
  EXPECT_EQ(manager->handlers().size(), 2u);
  // A handler whose object has gone reads as none and is not run.
  manager->Register(EscapeHandler::Method(custom, &Lanternfall::UI::UICustomAlertView::Hide, "Gone", "Hide"));
  // Destroying the view removes the entry that Show made, while the Hide entry added by hand stays
  // and points at a gone object. With the empty handler added next, the list from newest to oldest
  // is empty, gone, anonymous, which gives the three lines expected below.
  engine::Object::DestroyImmediate(custom->gameObject());
  manager->Register(EscapeHandler());

  h.ClearLog();
  manager->Process();
  EXPECT_EQ(Lines(engine::LogLevel::Info, "Handler"),
            (std::vector<std::string>{"Handler0:handler is null!", "Handler1:handler is null!",
                                      "Handler2:method is null!"}));
  EXPECT_EQ(calls, 0) << "only the front handler runs, and it is none";
  // Unlike two separate callbacks, an empty handler does match an entry that holds none, so three
  // entries become two.
  manager->Unregister(EscapeHandler());
  // The destroyed view took its own Close handler away; the other goes by hand.
  ASSERT_EQ(manager->handlers().size(), 2u);
  // Takes away the remaining dead entry in front, which leaves the anonymous handler as the one
  // Process runs.
  manager->Unregister(manager->handlers().front());
  manager->Process();
  EXPECT_EQ(calls, 1);
}

}  // namespace
