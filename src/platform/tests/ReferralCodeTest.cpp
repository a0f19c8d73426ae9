// The player's own referral code and the entry of a friend's code, against
// the local game server in-process.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/tests/LoopbackGameSession.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/social/MyReferralCode.h"
#include "platform/social/ReferralCodeClientExtensions.h"
#include "platform/social/UIInviteButton.h"
#include "platform/social/UIInviteCodeView.h"
#include "ui/config/UIAlertConfig.h"
#include "ui/config/UIEnergyAlertConfig.h"
#include "ui/core/UIEventTrigger.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/dialogs/UIEnergyAlertView.h"
#include "ui/overlays/UIWaittingView.h"
#include "ui/templates/DialogTemplates.h"

namespace {

using namespace Lanternfall::Platform;
using facade_test::GameSession;
using Code = MyReferralCode::Code;

// Asks without waiting, because the tests settle the tasks by running frames and a blocking wait
// would hold those frames up. The valid check comes first since wait_for on an empty future is
// undefined.
template <class T>
bool Ready(const std::shared_future<T>& task) {
  return task.valid() && task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A shared future rethrows the stored exception from get, and its text is what the tests compare.
// Call it once Ready holds, as get would otherwise block. The marker in brackets makes an
// unexpected success readable in the test output.
template <class T>
std::string FailureOf(const std::shared_future<T>& task) {
  try {
    task.get();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no failure)";
}

class ReferralCodeTest : public ::testing::Test {
 public:
  ReferralCodeTest() {
    // Sessions stay pending, so the events wait in the keeper's queue.
    VantServicesKitStandIn::SetAutoOpenSessions(false);
    // Comes after the automatic opening of sessions is switched off, so that no session opens
    // early and empties the queue that ReferralEvents reads.
    VantServicesUtility::Instance().Initialize("app", VantServicesUtility::GameVersion::Full, 0);
    MyReferralCode::SetReferralCode(std::nullopt);
  }
  ~ReferralCodeTest() override {
    VantServicesKitStandIn::Reset();
    MyReferralCode::SetReferralCode(std::nullopt);
  }

  // Logs in as the device and awaits the player's own code.
  std::string CodeOf(const std::string& device) {
    // Logging in also changes which profile counts as the current one, so the device of the latest
    // call is the player in whatever follows.
    s.Login(device);
    auto task = MyReferralCode::InitReferralCode();
    // A non-fatal check, because the fatal ones cannot be used in a method that returns a value.
    // Callers look at HasFatalFailure afterwards for failures further down.
    EXPECT_TRUE(s.FramesUntil([&] { return Ready(task); }));
    // A missing code becomes an empty string.
    return task.get().value_or("");
  }
  // Returns the data of the matching events as JSON text in queue order. It sees them only while
  // they are still queued, which the pending sessions ensure.
  std::vector<std::string> ReferralEvents() {
    std::vector<std::string> found;
    for (const auto& e : VantServicesUtility::Instance().queuedEvents())
      if (e.name == "refercode") found.push_back(e.data.ToString());
    return found;
  }

  GameSession s;
};

TEST_F(ReferralCodeTest, TheCodeIsFetchedOncePerProfileAndThenReadFromThePreferences) {
  const std::string code = CodeOf("owner-device");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The key is built from the profile's id and kept now, because ProfileId gives another id after
  // the second login below.
  const std::string key = s.ProfileId() + "_rc";
  EXPECT_EQ(Code(code), s.ServerProfile()->referralCode);
  EXPECT_EQ(MyReferralCode::ReferralCode(), Code(code));
  EXPECT_EQ(engine::PlayerPrefs::GetString(key), code);
  EXPECT_EQ(s.http->Count("GetReferralCodeAction"), 1u);
  // Comparing the whole list checks two things at once: the event's data and that it was queued
  // only once.
  EXPECT_EQ(ReferralEvents(), std::vector<std::string>{R"({"refer_code":")" + code + R"("})"});

  // The next start of the game: the preference store answers at once.
  MyReferralCode::SetReferralCode(std::nullopt);
  engine::PlayerPrefs::Reload();
  auto again = MyReferralCode::InitReferralCode();
  // No frame runs between the call and this check, so the answer can only have come from what is
  // already on the device.
  ASSERT_TRUE(Ready(again)) << "no server request";
  EXPECT_EQ(again.get(), Code(code));
  EXPECT_EQ(MyReferralCode::ReferralCode(), Code(code));
  s.Seconds(2);
  // Two seconds of frames give a stray request the time to go out before the count is taken again.
  EXPECT_EQ(s.http->Count("GetReferralCodeAction"), 1u);
  EXPECT_EQ(ReferralEvents().size(), 1u) << "a cached code is not reported again";

  // Another profile on the same device has a code of its own.
  const std::string other = CodeOf("second-device");
  EXPECT_NE(other, code);
  EXPECT_EQ(MyReferralCode::ReferralCode(), Code(other));
  EXPECT_EQ(engine::PlayerPrefs::GetString(s.ProfileId() + "_rc"), other);
  // The first profile's entry survives beside the second one's. A single shared key would hand one
  // player's code to another.
  EXPECT_EQ(engine::PlayerPrefs::GetString(key), code);
  // One request for each of the two profiles.
  EXPECT_EQ(s.http->Count("GetReferralCodeAction"), 2u);
}

TEST_F(ReferralCodeTest, AnEmptyStoredCodeIsFetchedAgain) {
  s.Login("owner-device");
  // An empty entry exists but holds no usable code. Were it taken as an answer, the player would
  // never get a code, so it has to count like a missing one.
  engine::PlayerPrefs::SetString(s.ProfileId() + "_rc", "");
  auto task = MyReferralCode::InitReferralCode();
  ASSERT_TRUE(s.FramesUntil([&] { return Ready(task); }));
  EXPECT_EQ(task.get(), s.ServerProfile()->referralCode);
  EXPECT_EQ(engine::PlayerPrefs::GetString(s.ProfileId() + "_rc"), *s.ServerProfile()->referralCode);
}

TEST_F(ReferralCodeTest, ARefusedFetchFailsWithTheServersCodeAndStoresNothing) {
  s.Login("owner-device");
  // An earlier code is put in place to show that a failed fetch leaves it alone instead of
  // clearing it.
  MyReferralCode::SetReferralCode(std::string("EARLIER"));
  s.server->Faults().AddItemFault({0x140001, std::string("GetReferralCodeAction")});
  auto task = MyReferralCode::InitReferralCode();
  ASSERT_TRUE(s.FramesUntil([&] { return Ready(task); }));
  // The message gives the code in decimal: 0x140001 is 1310720 + 1. The text after it comes from
  // the injected fault.
  EXPECT_EQ(FailureOf(task), "error code: 1310721\terror msg: Injected fault");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(s.ProfileId() + "_rc"));
  EXPECT_EQ(MyReferralCode::ReferralCode(), Code("EARLIER"));
  EXPECT_TRUE(ReferralEvents().empty());
}

// The task comes back already failed, without a frame being run, so callers get the error through
// the future and not as an exception from the call.
TEST_F(ReferralCodeTest, WithoutALoggedInProfileTheTaskFailsAtOnce) {
  auto task = MyReferralCode::InitReferralCode();
  ASSERT_TRUE(Ready(task));
  EXPECT_EQ(FailureOf(task), "InitReferralCode: no profile is logged in");
  EXPECT_EQ(MyReferralCode::ReferralCode(), std::nullopt);
}

TEST_F(ReferralCodeTest, TheLabelShowsTheCodeEachTimeItIsEnabled) {
  // Labels and texts read the story tool's settings of the source tree.
  const auto readOnly = engine::DataFolders::ReadOnlyData();
  // The folder is process-wide, so the earlier value is kept above and put back in the last line
  // of the test.
  engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
  Framework::LocalizationManager::LoadAdditionalLoacalizationString("referral", "KEY|en\nREFERRAL_TEST_MINE|My code: {0}\n");
  engine::Label* label = engine::UIFactory::CreateLabel("Code", engine::UIFactory::CreateCanvas("Screen")->transform(), "");
  // Switched off before the component is added, so that its label and text are set by the time it
  // is first enabled.
  label->gameObject()->SetActive(false);
  auto* shown = label->gameObject()->AddComponent<MyReferralCode>();
  shown->label = label;
  shown->localizableString = Framework::LocalizableString("REFERRAL_TEST_MINE");
  label->gameObject()->SetActive(true);
  // With no code known yet, the placeholder is filled with nothing and the rest of the text still
  // shows.
  EXPECT_EQ(label->text(), "My code: ");
  MyReferralCode::SetReferralCode(std::string("K7Q2"));
  // Turning the object off and on is what makes the component write the label anew with the code
  // set just before.
  label->gameObject()->SetActive(false);
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text(), "My code: K7Q2");
  engine::DataFolders::SetReadOnlyData(readOnly);
}

// The friend logs in last and is therefore the player who enters the codes. The order of the rows
// matters too: the last one is rejected only because the row before it made the friend invited.
TEST_F(ReferralCodeTest, AnEnteredCodeEndsWithTheServersVerdict) {
  const std::string ownerCode = CodeOf("owner-device");
  const std::string friendCode = CodeOf("friend-device");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The status is the server's verdict or the refusal's code, and reply tells whether a result
  // object comes with it. 1310724 is 0x140004, a rejection that still carries a result.
  struct Case {
    const char* name;
    std::string code;
    int32_t fault;  // 0: none
    int32_t status;
    bool reply;
  };
  const std::vector<Case> cases = {
      {"a code nobody has", "ZZZZZZZZ", 0, 1310724, true},
      {"the player's own code", friendCode, 0, 1310724, true},
      {"a refused action", ownerCode, 0x140002, 0x140002, false},
      {"a friend's code", ownerCode, 0, 0, true},
      {"a second code once invited", ownerCode, 0, 1310724, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fault is used up by one request: the next row sends the same code without a fault and gets
    // status 0.
    if (c.fault) s.server->Faults().AddItemFault({c.fault, std::string("InputReferralCodeAction")});
    auto task = ReferralCodeClientExtensions::InputReferralCode(nullptr, c.code);
    ASSERT_TRUE(s.FramesUntil([&] { return Ready(task); }));
    const InputReferralCodeResultEx answer = task.get();
    EXPECT_EQ(answer.status, c.status);
    // A refused action ends with a status and a null result, not with a failed task, so the result
    // has to be checked before it is read.
    EXPECT_EQ(answer.result != nullptr, c.reply);
    // The reward message comes only with an accepted code.
    if (answer.result) EXPECT_EQ(answer.result->RewardMessage != nullptr, c.status == 0);
  }
}

// The invite button and the code entry as a screen places them, with the
// shared alert, energy alert and waiting view.
struct InviteScreen {
  // The dialogs are built before the button and the view, which open them later through their
  // alert configurations and by way of the waiting view.
  explicit InviteScreen(engine::ScreenHarness& h) : h(h) {
    engine::UIFactory::CreateEventSystem();
    Lanternfall::UI::DialogTemplates::BuildAlertView();
    Lanternfall::UI::DialogTemplates::BuildEnergyAlertView();
    Lanternfall::UI::DialogTemplates::BuildWaittingView();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Screen");
    engine::Button* invite = engine::UIFactory::CreateButton("Invite", canvas->transform(), "Invite", {200, 60});
    button = invite->gameObject()->AddComponent<UIInviteButton>();
    invitedAlert = invite->gameObject()->AddComponent<Lanternfall::UI::UIAlertConfig>();
    button->alert = invitedAlert;
    // The listener keeps this pointer, so the screen must stay at its address while the button can
    // be clicked. The test class holds it through a unique_ptr for its whole run.
    invite->onClick().AddListener([this] { button->OnClick(); });

    engine::RectTransform* entry = engine::UIFactory::CreateStretched("CodeView", canvas->transform());
    engine::GameObject* object = entry->gameObject();
    view = object->AddComponent<UIInviteCodeView>();
    button->codeView = view;
    auto* trigger = object->AddComponent<Lanternfall::UI::UIEventTrigger>();
    // The view opens and closes through its trigger, so these two listeners are what actually
    // shows and hides the entry. Without them the view's events would change nothing on screen.
    trigger->AddEntry(Lanternfall::UI::UIEventTriggerType::Open).AddListener([object] { object->SetActive(true); });
    trigger->AddEntry(Lanternfall::UI::UIEventTriggerType::Close).AddListener([object] { object->SetActive(false); });
    view->trigger = trigger;
    field = engine::UIFactory::CreateInputField("Code", entry);
    field->rectTransform()->SetAnchoredPosition({0, 100});
    view->codeField = field;
    error = engine::UIFactory::CreateLabel("Error", entry, "Invalid code")->gameObject();
    view->errorGo = error;
    rewardAlert = object->AddComponent<Lanternfall::UI::UIEnergyAlertConfig>();
    view->alert = rewardAlert;
    // Hidden only after its parts are wired, so the entry starts closed and the invite button has
    // to open it.
    object->SetActive(false);
    h.Step();
  }
  // The paths here and in the tests are made of the names given to the objects above, so renaming
  // an object means changing its path as well.
  bool Waiting() { return h.IsActive("UIWaittingView"); }
  bool Entry() { return h.IsActive("Screen/CodeView"); }
  bool Error() { return h.IsActive("Screen/CodeView/Error"); }

  engine::ScreenHarness& h;
  UIInviteButton* button = nullptr;
  UIInviteCodeView* view = nullptr;
  engine::InputField* field = nullptr;
  engine::GameObject* error = nullptr;
  Lanternfall::UI::UIAlertConfig* invitedAlert = nullptr;
  Lanternfall::UI::UIEnergyAlertConfig* rewardAlert = nullptr;
};

// Adds the screen to the logged-in session; SetUp runs after the base constructor, so the kit and
// the referral code are already in their starting state.
class InviteScreenTest : public ReferralCodeTest {
 public:
  // The friend, invited by the owner, at the invite button.
  void SetUp() override {
    // The owner comes first and the friend second, which leaves the friend logged in while
    // ownerCode belongs to somebody else and can be redeemed.
    ownerCode = CodeOf("owner-device");
    CodeOf("friend-device");
    // A fatal failure in SetUp keeps the test's body from running, so no test works with a
    // half-built login.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    screen = std::make_unique<InviteScreen>(h);
  }
  // Goes past the touch input: it fills the field and calls Accept directly, so the entry has to
  // be open already.
  void Enter(const std::string& code) {
    screen->field->SetText(code);
    screen->view->Accept();
  }
  // Looks at the client's own album, not the server's profile. No album counts as not invited.
  bool Invited() {
    auto album = s.Center().PlayerAlbum();
    return album && album->BeInvited();
  }

  // The harness borrows the session's engine from the base class, and the screen keeps a reference
  // to the harness. The order of declaration makes the screen go first, then the harness, then the
  // session.
  engine::ScreenHarness h{*s.runtime};
  std::unique_ptr<InviteScreen> screen;
  std::string ownerCode;
};

TEST_F(InviteScreenTest, ARejectedCodeKeepsTheEntryOpenAndAFriendsCodeBringsTheReward) {
  ASSERT_EQ(h.Click("Screen/Invite"), engine::ScreenHarness::TapResult::Tapped);
  ASSERT_TRUE(screen->Entry());
  EXPECT_FALSE(screen->Error());
  EXPECT_EQ(screen->field->text(), "");

  Enter("ZZZZZZZZ");
  EXPECT_TRUE(screen->Waiting());
  // The waiting view goes away when the answer is in, so its disappearance marks the moment for
  // checking the verdict.
  ASSERT_TRUE(s.FramesUntil([&] { return !screen->Waiting(); }));
  EXPECT_TRUE(screen->Error());
  EXPECT_TRUE(screen->Entry()) << "open for another try";
  EXPECT_FALSE(Invited());

  // The error hides as soon as the field takes the focus.
  h.Click("Screen/CodeView/Code");
  h.Step();
  EXPECT_FALSE(screen->Error());

  Enter(ownerCode);
  // Waits for the reward alert and not just for the end of the waiting view, since the alert is
  // the last visible step of an accepted code.
  ASSERT_TRUE(s.FramesUntil([&] { return Lanternfall::UI::UIEnergyAlertView::instance()->gameObject()->activeSelf(); }));
  EXPECT_FALSE(screen->Waiting());
  EXPECT_FALSE(screen->Entry());
  EXPECT_TRUE(Invited());
  // The configured reward ("inputReferralCodeReward": 50 of item 0).
  EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Energy"), "+50");
  // The alert can be up while requests are still under way, so the session has to be idle before
  // the server is asked about the claim.
  ASSERT_TRUE(s.FramesUntil([&] { return s.Idle(); }));
  const auto profile = s.ServerProfile();
  const auto& messages = *profile->messages;
  ASSERT_FALSE(messages.empty());
  // The reward is looked for in the newest message, the last of the list.
  EXPECT_TRUE(s.ServerClaimed(messages.back()->msgId)) << "the reward was claimed on the server";

  // Once invited, the button shows its alert instead of the entry.
  Lanternfall::UI::UIEnergyAlertView::Hide();
  h.Step();
  ASSERT_EQ(h.Click("Screen/Invite"), engine::ScreenHarness::TapResult::Tapped);
  // The same tap that opened the entry at the start now leads to the alert, because the button's
  // choice depends on whether the player has been invited.
  EXPECT_TRUE(Lanternfall::UI::UIAlertView::instance()->gameObject()->activeSelf());
  EXPECT_FALSE(screen->Entry());
}

// A refused action is treated differently from a rejected code: the entry closes and neither the
// error label nor an alert appears.
TEST_F(InviteScreenTest, AFailedEntryClosesWithoutAMessage) {
  screen->button->OnClick();
  ASSERT_TRUE(screen->Entry());
  s.server->Faults().AddItemFault({0x140002, std::string("InputReferralCodeAction")});
  Enter(ownerCode);
  ASSERT_TRUE(s.FramesUntil([&] { return !screen->Waiting(); }));
  EXPECT_FALSE(screen->Entry());
  EXPECT_FALSE(screen->Error());
  EXPECT_FALSE(Lanternfall::UI::UIEnergyAlertView::instance()->gameObject()->activeSelf());
  EXPECT_FALSE(Lanternfall::UI::UIAlertView::instance()->gameObject()->activeSelf());
  EXPECT_FALSE(Invited());

  // Opened again, the entry starts empty.
  screen->button->OnClick();
  EXPECT_TRUE(screen->Entry());
  // The owner's code typed before the failure must not still be in the field.
  EXPECT_EQ(screen->field->text(), "");
}

// The answer is still pending when the back key is pressed, so entry and waiting view have to go
// together. A waiting view left behind would have no entry to close it.
TEST_F(InviteScreenTest, TheBackKeyDuringTheWaitTakesTheWaitingViewAlong) {
  screen->button->OnClick();
  Enter(ownerCode);
  ASSERT_TRUE(screen->Waiting());
  h.PressBack();
  h.Step();
  EXPECT_FALSE(screen->Entry());
  EXPECT_FALSE(screen->Waiting());
  // Gives the late answer time to arrive, which must not bring the waiting view back.
  s.Seconds(2);
  EXPECT_FALSE(screen->Waiting());
}

}  // namespace
