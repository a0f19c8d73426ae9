/*
 * Follows an error code from its classification to the alert the player sees. Classification is a
 * chain of steps that each take the code and the kind decided so far, and table tests cover both
 * the whole chain and single steps. The alert tests then check the tip, the code line, the log
 * line and the callback, including alerts that queue and a scene without an alert view. The last
 * test runs the client start-up against a refusing port, where pressing the alert's button or the
 * back key leads to another query.
 */
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "clientsdk/tests/StartupTestSupport.h"
#include "ui/errors/ErrorHandler.h"

namespace {

using Lanternfall::UI::ErrorHandler;
using Lanternfall::UI::UIAlertView;
using Kind = ErrorHandler::ErrorType;
using Step = Kind (*)(int32_t, Kind);
using Tap = engine::ScreenHarness::TapResult;

TEST(ErrorClassifierTest, EdgeCodesOfEveryFamily) {
  // The rows sit at the ends of each group and just outside them: 131085 is still
  // USERNETWORKERROR, while 131086 falls through to DATAERROR. Since DATAERROR is both a
  // deliberate answer and the default, this table can't tell which step gave it. The step table in
  // the next test does that.
  const struct {
    int32_t code;
    Kind kind;
  } cases[] = {
      {131073, Kind::USERNETWORKERROR},  // first client protocol code
      {131085, Kind::USERNETWORKERROR},  // last one
      {131086, Kind::DATAERROR},         // past the family: default
      {24584, Kind::NETWORKERROR},       // SessionNotOpen
      {24585, Kind::NETWORKERROR},       // SessionExpired
      {24587, Kind::NETWORKERROR},       // SessionCheckError
      {24583, Kind::DATAERROR},          // just below the session group: default
      {24588, Kind::DATAERROR},          // out of sync
      {24601, Kind::DATAERROR},          // SessionEndForRelogin
      {24577, Kind::DATAERROR},          // the family's first: default
      {4099, Kind::SERVERMAINTAIN},
      {4100, Kind::VERSION},
      {4105, Kind::USERNETWORKERROR},
      {4097, Kind::DATAERROR},
      {65548, Kind::DATAERROR},  // not out of sync, default
      {65554, Kind::DATAERROR},
      {1441793, Kind::USERNETWORKERROR},
      {1441794, Kind::USERNETWORKERROR},
      {1441795, Kind::USERNETWORKERROR},
      {1441796, Kind::DATAERROR},
      {1114113, Kind::DATAERROR},
      {1114116, Kind::DATAERROR},
      {0, Kind::DATAERROR},
      {-1, Kind::DATAERROR},
      {INT32_MIN, Kind::DATAERROR},
      {INT32_MAX, Kind::DATAERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ErrorHandler::ServerErrorType::GetErrorType(c.code), c.kind);
  }
}

TEST(ErrorClassifierTest, EachStepDecidesOnlyItsOwnCodesAndOnlyWhileUndecided) {
  using S = ErrorHandler::ServerErrorType;
  // UNKNOWN means that no step has decided yet. A step given UNKNOWN either names a kind for its
  // own codes or hands UNKNOWN on, and a step given any other kind returns it unchanged. For
  // example, 4099 alone ends as SERVERMAINTAIN, but GetCoreActionError leaves it at
  // USERNETWORKERROR if that was already decided.
  const struct {
    const char* name;
    Step step;
    int32_t code;
    Kind before;
    Kind after;
  } cases[] = {
      {"out of sync, first", &S::GetOOSError, 65543, Kind::UNKNOWN, Kind::DATAERROR},
      {"out of sync, last", &S::GetOOSError, 65558, Kind::UNKNOWN, Kind::DATAERROR},
      {"profile name empty is left", &S::GetOOSError, 65548, Kind::UNKNOWN, Kind::UNKNOWN},
      {"illegal batch category is left", &S::GetOOSError, 65554, Kind::UNKNOWN, Kind::UNKNOWN},
      {"below the game range", &S::GetOOSError, 65542, Kind::UNKNOWN, Kind::UNKNOWN},
      {"session out of sync, low end", &S::GetOOSError, 24592, Kind::UNKNOWN, Kind::DATAERROR},
      {"session gap", &S::GetOOSError, 24593, Kind::UNKNOWN, Kind::UNKNOWN},
      {"session gap end", &S::GetOOSError, 24596, Kind::UNKNOWN, Kind::UNKNOWN},
      {"session out of sync, high end", &S::GetOOSError, 24600, Kind::UNKNOWN, Kind::DATAERROR},
      {"session relogin is not out of sync", &S::GetOOSError, 24601, Kind::UNKNOWN, Kind::UNKNOWN},
      {"sessions only for their family", &S::GetSessionErrorKey, 24604, Kind::UNKNOWN, Kind::UNKNOWN},
      {"past the session family", &S::GetSessionErrorKey, 24605, Kind::UNKNOWN, Kind::UNKNOWN},
      {"a decided kind stays", &S::GetCoreActionError, 4099, Kind::USERNETWORKERROR, Kind::USERNETWORKERROR},
      {"a decided kind stays in the default", &S::GetDefaultError, 0, Kind::VERSION, Kind::VERSION},
      {"the game's network codes", &S::GetLNFError, 1441795, Kind::UNKNOWN, Kind::USERNETWORKERROR},
      {"past the progression codes", &S::GetLNFError, 1114117, Kind::UNKNOWN, Kind::UNKNOWN},
      {"protocol codes decide first", &S::GetDisconnectedErrorKey, 131080, Kind::DATAERROR, Kind::DATAERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each step is called through a function pointer, apart from the chain, so an answer from a
    // neighbouring step can't hide a wrong one.
    EXPECT_EQ(c.step(c.code, c.before), c.after);
  }
}

class ErrorAlertTest : public DialogTest::DialogFixture {};

TEST_F(ErrorAlertTest, TheAlertShowsTheKindsTipAndTheCode) {
  const struct {
    int32_t code;
    const char* tip;
    const char* logLine;
  } cases[] = {
      {1441794, "Please check your network connection and try again.", "Show Alert:USERNETWORKERROR 1441794"},
      {24585, "The connection to the server was lost.", "Show Alert:NETWORKERROR 24585"},
      {1114116, "Your game data is out of step with the server.", "Show Alert:DATAERROR 1114116"},
      {4099, "The server is under maintenance. Please come back later.", "Show Alert:SERVERMAINTAIN 4099"},
      {4100, "A new version of the game is available. Please update.", "Show Alert:VERSION 4100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The log is emptied for each row because the check below compares the whole list of error
    // lines, not just the last one.
    h.ClearLog();
    int presses = 0;
    ErrorHandler().ErrorHandle(c.code, [&presses] { ++presses; });
    h.Step();
    ASSERT_TRUE(h.IsActive("UIAlertView"));
    EXPECT_EQ(h.LabelText("UIAlertView/Panel/Content"), std::string(c.tip) + "\nError code: " + std::to_string(c.code));
    EXPECT_EQ(alert->contentLabel->alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(h.LabelText("UIAlertView/Panel/Button"), "OK");
    EXPECT_EQ(Lines(engine::LogLevel::Error), std::vector<std::string>{c.logLine});
    EXPECT_EQ(h.Click("UIAlertView/Panel/Button"), Tap::Tapped);
    EXPECT_EQ(presses, 1);
    // The press closes the alert, which also lets the next row start with none showing instead of
    // queueing behind this one.
    EXPECT_FALSE(h.IsActive("UIAlertView"));
  }
}

TEST_F(ErrorAlertTest, AnAlertAskedForWhileAnotherIsUpWaitsBehindIt) {
  std::vector<std::string> ran;
  ErrorHandler().ErrorHandle(1441794, [&ran] { ran.push_back("first"); });
  // The first alert is still up, so this one is held back with its own text and callback.
  ErrorHandler().ErrorHandle(4100, [&ran] { ran.push_back("second"); });
  h.Step();
  EXPECT_EQ(h.LabelText("UIAlertView/Panel/Content"),
            "Please check your network connection and try again.\nError code: 1441794");
  EXPECT_EQ(h.Click("UIAlertView/Panel/Button"), Tap::Tapped);
  // Only the first callback has run. The same press brings up the waiting alert, and no frame is
  // stepped before it is checked.
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  ASSERT_TRUE(h.IsActive("UIAlertView"));
  EXPECT_EQ(h.LabelText("UIAlertView/Panel/Content"),
            "A new version of the game is available. Please update.\nError code: 4100");
  h.PressBack();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(h.IsActive("UIAlertView"));
  // Back to zero after two alerts, one closed by the button and one by the back key, so each gave
  // back the input it had taken.
  EXPECT_EQ(Framework::DialogInput::GetInputCount(), 0);
}

TEST(ErrorAlertWithoutViewsTest, TheTextAndCodeGoToTheErrorLog) {
  engine::test::TempDir dir;
  DialogTest::ShippedTexts texts(dir.path());
  engine::Engine engine;
  // The engine and harness are made by hand instead of by the dialog fixture, so no alert or
  // confirm view exists in this test.
  engine::ScreenHarness h(engine);
  bool ran = false;
  ErrorHandler().ErrorHandle(24585, [&ran] { ran = true; });
  h.Step();
  std::vector<std::string> errors;
  for (const auto& line : h.logLines()) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.message);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Show Alert:NETWORKERROR 24585",
                        "No alert view to show the error: The connection to the server was lost.\nError code: 24585"}));
  // Without a view there is no button to press, so the callback is dropped and not run in its
  // place. A caller that waits for it gets no answer.
  EXPECT_FALSE(ran);
  // The other shared dialogs do nothing either.
  UIAlertView::Show("x", engine::TextAnchor::MiddleCenter, std::nullopt, [&ran] { ran = true; }, true);
  Lanternfall::UI::UIConfirmView::Hide();
  Lanternfall::UI::UIConfirmView::Show("x", engine::TextAnchor::MiddleCenter, std::nullopt, [&ran] { ran = true; },
                                       std::nullopt, nullptr, Lanternfall::UI::UIConfirmView::Options::Null);
  h.Step();
  EXPECT_FALSE(ran);
}

// The start scene's client SDK components asking a loopback port that refuses,
// with the real alert over them.
TEST(RedirectFailureTest, TheNetworkAlertShowsAndItsButtonOrTheBackKeyQueriesAgain) {
  engine::test::TempDir dir;
  DialogTest::ShippedTexts texts(dir.path());
  StartupTest::RefusingPort refusing;
  StartupTest::StartupScene scene;
  StartupTest::LogLines log;
  engine::ScreenHarness h(*scene.runtime);
  // Installed before Initialize starts, so that the first refused query already goes to the real
  // alert.
  ClientService::SetErrorHandler(std::make_shared<ErrorHandler>());
  engine::UIFactory::CreateEventSystem();
  Lanternfall::UI::DialogTemplates::BuildAlertView();
  scene.environment->host = refusing.Root();
  h.Step();

  auto task = ClientService::Initialize();
  const std::string expected = "Please check your network connection and try again.\nError code: 1441794";
  for (const char* how : {"button", "back key"}) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(scene.RunUntil([&] { return h.IsActive("UIAlertView"); }));
    EXPECT_EQ(h.LabelText("UIAlertView/Panel/Content"), expected);
    // Counted before the press, while the alert is up, so that the wait below is met only by a new
    // query and not by the one that failed.
    const int queries = log.Count(engine::LogLevel::Info, "CheckRedirect Start");
    if (std::string(how) == "button") {
      EXPECT_EQ(h.Click("UIAlertView/Panel/Button"), Tap::Tapped);
    } else {
      h.PressBack();
    }
    EXPECT_FALSE(h.IsActive("UIAlertView"));
    // The retry waits a second, then asks again, and the refusal shows the alert again.
    ASSERT_TRUE(scene.RunUntil([&] { return log.Count(engine::LogLevel::Info, "CheckRedirect Start") > queries; }));
  }
  ASSERT_TRUE(scene.RunUntil([&] { return h.IsActive("UIAlertView"); }));
  // One alert for the first query and one for each of the two retries, by button and by back key,
  // make three.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Show Alert:USERNETWORKERROR 1441794"), 3);
  // A refused query doesn't end the start-up: its task stays open while the alert waits for the
  // next press.
  EXPECT_FALSE(task->Finished());
}

}  // namespace
