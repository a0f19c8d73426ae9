// Social account binding against the local game server in-process, with the
// Play Games stand-in as the signed-in account and the shared dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/DataFolders.h"
#include "engine/json/JsonValue.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/testing/UIFactory.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/tests/LoopbackGameSession.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/kits/PlayGamesStandIn.h"
#include "platform/social/GameCenter.h"
#include "platform/social/SocialBind.h"
#include "platform/social/SocialBindButton.h"
#include "platform/social/SocialManager.h"
#include "platform/social/SocialPlatformTypeExtension.h"
#include "platform/social/UISocialBindingDummy.h"
#include "server/BindingAnswers.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/dialogs/UIConfirmView.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/tests/ScreenTestSupport.h"
#include "SocialTestSupport.h"

namespace {

using namespace Lanternfall::Platform;
using Lanternfall::UI::UIAlertConfig;
using Lanternfall::UI::UIConfirmConfig;
using Lanternfall::UI::UIConfirmView;
using Vantorel::Social::SocialConfig;
using Vantorel::Social::SocialPlatformType;

template <class T>
bool Ready(const std::shared_future<T>& task) {
  // A default-constructed shared_future has no state to wait on, so valid() is asked first and
  // such a task counts as not ready. The zero wait polls without blocking, which lets the frame
  // loop keep running the work the task depends on.
  return task.valid() && task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The action of the given class as sent; null when none went.
std::shared_ptr<engine::json::JsonValue> Sent(const facade_test::GameSession& s, const std::string& name) {
  // The first action of that class is the one looked at, so a test that repeats a request clears
  // the recorded bodies before it asks again. The copy on the heap lets null stand for "not sent".
  auto action = s.http->FirstSent(name);
  return action ? std::make_shared<engine::json::JsonValue>(*action) : nullptr;
}

// Labels read the story tool's settings of the source tree.
struct SourceTree {
  // The initializer runs before the constructor body, so this holds the folder that was set before
  // the source tree replaced it.
  std::filesystem::path readOnly = engine::DataFolders::ReadOnlyData();
  SourceTree() { engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR); }
  ~SourceTree() { engine::DataFolders::SetReadOnlyData(readOnly); }
};

class SocialBindTest : public ::testing::Test {
 protected:
  SocialBindTest() {
    PlayGamesStandIn::SetAnswer(SignInAnswer::Success);
    PlayGamesStandIn::SetUserId("g-ada");
    // Two set-ups: "shore" logs in through Google Play and is the one the fixture starts with,
    // while "pier" uses Game Center for the test of an unusable platform.
    config->socialList["shore"].loginPlatform = SocialPlatformType::GooglePlay;
    config->socialList["pier"].loginPlatform = SocialPlatformType::GameCenter;
    // The social tables are read once, from the source tree's settings.
    const auto readOnly = engine::DataFolders::ReadOnlyData();
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    Vantorel::Social::SocialManager::Instance().Initialize(config, "shore");
    // The result is dropped. The call is made for the table it reads, which has to happen while
    // the folder still points at the source tree.
    Vantorel::Social::SocialPlatformTypeExtension::ToAccountServicePlatformType(SocialPlatformType::GooglePlay);
    engine::DataFolders::SetReadOnlyData(readOnly);
    // Must come before the flow runs, because a successful bind returns to the title through this
    // fake, which records the delay.
    Lanternfall::UI::ScreenFlow::Install(flow);
    engine::UIFactory::CreateEventSystem();
    Lanternfall::UI::DialogTemplates::BuildAlertView();
    Lanternfall::UI::DialogTemplates::BuildConfirmView();
    NewRun();
  }
  // The body runs before the members are destroyed, so the SocialBind instance, whose callback
  // captures this fixture, is deleted while events still exists.
  ~SocialBindTest() override {
    Lanternfall::UI::ScreenFlow::Install(nullptr);
    SocialBind::DeleteInstance();
  }

  // A fresh run of the game: the binding state is not saved.
  void NewRun() {
    SocialBind::DeleteInstance();
    bind = SocialBind::Instance();
    // New dialog configs for the new instance, so button handlers left by an earlier run cannot
    // answer for this one.
    engine::GameObject* dialogs = engine::GameObject::Create("BindDialogs");
    offer = dialogs->AddComponent<UIConfirmConfig>();
    offer->contentString = Framework::LocalizableString("BIND_TEST_OFFER");
    offer->rightButtonString = Framework::LocalizableString("BIND_TEST_RIGHT");
    switching = engine::GameObject::Create("Switch")->AddComponent<UIConfirmConfig>();
    firstBind = engine::GameObject::Create("FirstBind")->AddComponent<UIConfirmConfig>();
    disabled = dialogs->AddComponent<UIAlertConfig>();
    bind->confirmConfig = offer;
    bind->switchConfirmConfig = switching;
    bind->firstBindConfirmConfig = firstBind;
    bind->socialPlatformDisableAlert = disabled;
    events.clear();
    flow->goHomeDelays.clear();
    // Registered on the new instance after events was cleared, so the list starts empty and holds
    // the results of this run in order.
    bind->BindCallback.Add([this](bool bound) { events.push_back(bound); });
  }
  void SignIn(const std::string& id) {
    PlayGamesStandIn::SignOut();
    PlayGamesStandIn::SetUserId(id);
    bool done = false;
    PlayGamesStandIn::Authenticate([&](bool) { done = true; });
    ASSERT_TRUE(s.FramesUntil([&] { return done; }));
  }
  // Runs frames until the task is ready but never calls get(), so an exception held by the task is
  // not rethrown here. A failed ASSERT leaves this helper, not the calling test.
  void Await(const std::shared_future<void>& task) { ASSERT_TRUE(s.FramesUntil([&] { return Ready(task); })); }
  // Binds the account to the profile logged in now, as a whole first bind does.
  void BindOnServer(const std::string& device, const std::string& id) {
    // Expects events to be empty on entry and the account to be free. Afterwards the session is
    // still logged in as this device and the account still signed in, while the client has
    // forgotten the bind. The closing NewRun empties events, so the helper can be called twice in
    // a row.
    s.Login(device);
    SignIn(id);
    Await(bind->AutoBind(false));
    ASSERT_EQ(events, std::vector<bool>{true});
    NewRun();
  }
  // Matches the whole message exactly. The log spans the entire test, so a line written before a
  // NewRun still counts.
  bool Logged(const std::string& line) {
    for (const auto& l : log.lines())
      if (l.message == line) return true;
    return false;
  }
  // Reads the profile at the server rather than the client's memory, so it shows what was really
  // stored. No profile and no account list both give an empty result; an account without a digest
  // gives an empty string.
  std::vector<std::string> HeldDigests() {
    std::vector<std::string> held;
    auto profile = s.ServerProfile();
    if (profile && profile->boundAccounts)
      for (const auto& account : *profile->boundAccounts) held.push_back(account->tokenDigest.value_or(""));
    return held;
  }
  static std::string Digest(const std::string& token) { return LnF::Server::BindingAnswers::TokenDigest(token); }

  // Declared first, so it is constructed before the session and the other members and destroyed
  // after them.
  social_test::SocialReset reset;
  facade_test::GameSession s;
  engine::test::LogCapture log;
  std::shared_ptr<SocialConfig> config = std::make_shared<SocialConfig>();
  // goHomeDelays holds one entry per return to the title: {0} means a single return without delay,
  // empty means the flow stayed where it was.
  std::shared_ptr<ScreenTest::FakeScreenFlow> flow = std::make_shared<ScreenTest::FakeScreenFlow>();
  SocialBind* bind = nullptr;
  UIConfirmConfig* offer = nullptr;
  UIConfirmConfig* switching = nullptr;
  UIConfirmConfig* firstBind = nullptr;
  UIAlertConfig* disabled = nullptr;
  std::vector<bool> events;
};

TEST_F(SocialBindTest, SilentCheckWithoutAKnownAccountAsksForNoSignIn) {
  s.Login();
  Await(bind->AutoBind(false));
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_FALSE(PlayGamesStandIn::IsAuthenticated()) << "no sign-in dialog for a silent check";
  EXPECT_EQ(Sent(s, "PlatformBindQueryStatusAction"), nullptr);
  EXPECT_TRUE(Logged("Social Bind Log : AutoBind  force:False"));
}

// The full silent path: the account is already signed in, the status query finds it free, the
// blank bind stores it in the profile, and then the callback and the return to the title follow.
TEST_F(SocialBindTest, AFreeAccountIsBoundToTheProfileThenTheTitleComesBack) {
  s.Login();
  SignIn("g-ada");
  Await(bind->AutoBind(false));
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_EQ(flow->goHomeDelays, std::vector<float>{0});
  EXPECT_EQ(HeldDigests(), std::vector<std::string>{Digest("g-ada")});
  EXPECT_TRUE(bind->IsBoundSocialToken());
  EXPECT_EQ(bind->lastSocialToken(), "g-ada");
  auto status = Sent(s, "PlatformBindQueryStatusAction");
  ASSERT_NE(status, nullptr);
  // ToString gives JSON text, so the expected string carries its own quotes; AsString on the token
  // gives the bare value.
  EXPECT_EQ(status->Find("platform")->ToString(false), "\"GooglePlay\"");
  EXPECT_EQ(status->Find("token")->AsString(), "g-ada");
  auto blank = Sent(s, "PlatformBindBlankAction");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->Find("un_bind_previous_profile")->ToString(false), "false");
  for (const char* line : {"Social Bind Log : Do  SocialBindBlank", "Start SocialBindBlank", "bindBlank inited",
                           "SocialBindBlank success", "Social Bind Log : lastSocialToken g-ada"})
    EXPECT_TRUE(Logged(line)) << line;

  // Back at the title the same account is known: nothing is asked again.
  Await(bind->AutoBind(false));
  // The extra two seconds give a late request time to appear. The count must stay at the one query
  // of the first check.
  s.Seconds(2);
  EXPECT_EQ(s.http->Count("PlatformBindQueryStatusAction"), 1u);
  EXPECT_EQ(events, std::vector<bool>{true});
}

// The new run has forgotten the account, so the server has to be asked. The answer is the current
// profile, hence false: nothing new was bound, which is not an error, and the token is still
// remembered.
TEST_F(SocialBindTest, AnAccountOfTheCurrentProfileIsRememberedWithoutBinding) {
  BindOnServer(Lanternfall::DeviceIdHelper::GetDeviceId(), "g-ada");
  Await(bind->AutoBind(false));
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_TRUE(flow->goHomeDelays.empty());
  EXPECT_EQ(bind->lastSocialToken(), "g-ada");
  EXPECT_TRUE(bind->IsBoundSocialToken()) << "as the token query reported";
  EXPECT_EQ(s.http->Count("PlatformBindBlankAction"), 1u) << "only the first run's bind";
}

TEST_F(SocialBindTest, AnAccountOfAnotherProfileMovesOnlyAfterBothConfirmations) {
  BindOnServer("device-first", "g-ada");
  const std::string first = s.ProfileId();
  s.Login();
  const std::string second = s.ProfileId();
  ASSERT_NE(first, second);

  // Cancelled at the switch dialog.
  Await(bind->AutoBind(false));
  // The awaited task ends once the dialog is up, not when the player has answered. The result of
  // the choice arrives later through BindCallback.
  EXPECT_TRUE(Logged("Social Bind Log : Do  ShowSwitch"));
  switching->OnLeftButtonClicked();
  EXPECT_EQ(events, std::vector<bool>{false});

  // Confirmed, then backed out of the first bind: the switch dialog again.
  NewRun();
  Await(bind->AutoBind(false));
  switching->OnRightButtonClicked();
  // The one-shot handler being set is used as the sign that this dialog is waiting for an answer.
  ASSERT_TRUE(static_cast<bool>(firstBind->OnLeftButtonClickedOnce)) << "the first-bind dialog is up";
  firstBind->OnLeftButtonClicked();
  ASSERT_TRUE(static_cast<bool>(switching->OnRightButtonClickedOnce)) << "the switch dialog is up again";
  EXPECT_TRUE(events.empty());

  // Confirmed twice: the account moves to this profile.
  switching->OnRightButtonClicked();
  firstBind->OnRightButtonClicked();
  // A click returns no task to await, so the test runs frames until the callback has reported.
  ASSERT_TRUE(s.FramesUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_EQ(flow->goHomeDelays, std::vector<float>{0});
  EXPECT_EQ(HeldDigests(), std::vector<std::string>{Digest("g-ada")});
  auto previous = s.server->Service().Profile(first);
  // Looked up by id because the session is logged in as the second profile. The list must exist
  // and be empty: the account was moved, not copied.
  EXPECT_TRUE(previous->boundAccounts && previous->boundAccounts->empty());
  EXPECT_TRUE(Logged("Social Bind Log : SocialBindBlankUnbindPrevious success"));
}

// Here the current profile already holds g-bob. Confirming the switch goes straight to the
// bind-exist request, whereas in the test above, with a profile holding nothing, the same button
// led to the first-bind dialog.
TEST_F(SocialBindTest, ASwitchToTheAccountsProfileTakesTheDeviceThere) {
  BindOnServer("device-first", "g-ada");
  const std::string first = s.ProfileId();
  BindOnServer(Lanternfall::DeviceIdHelper::GetDeviceId(), "g-bob");
  SignIn("g-ada");
  Await(bind->AutoBind(false));
  switching->OnRightButtonClicked();
  ASSERT_TRUE(s.FramesUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<bool>{true});
  auto exist = Sent(s, "PlatformBindExistAction");
  ASSERT_NE(exist, nullptr);
  EXPECT_EQ(exist->Find("device_platform")->ToString(false), "\"GooglePlay\"");
  EXPECT_EQ(exist->Find("device_id")->AsString(), Lanternfall::DeviceIdHelper::GetDeviceId());
  EXPECT_TRUE(Logged("Social Bind Log : SocialBindExist success"));
  // The return to the title logs this device in again: now as the account's profile.
  s.Login();
  // The same device id was bound to another profile before, so getting the first profile back
  // proves the device itself was moved.
  EXPECT_EQ(s.ProfileId(), first);
}

// Each case faults a later step of the same flow. The first two stop before the bind is sent; the
// third sends it and gets refused. In all three the profile stays empty and no return to the title
// happens.
TEST_F(SocialBindTest, FailedRequestsEndTheFlowWithoutBinding) {
  struct Case {
    const char* name;
    const char* faulted;
    bool bindSent;
    const char* line;  // logged, when not null
  } cases[] = {
      {"status query refused", "PlatformBindQueryStatusAction", false, nullptr},
      {"token query refused", "PlatformBindQueryTokenAction", false, nullptr},
      {"bind refused", "PlatformBindBlankAction", true,
       "Social Bind Log : SocialBindBlank failure errorCode:4242 \t Injected fault"},
  };
  s.Login();
  SignIn("g-ada");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewRun();
    // Without this, Sent could find a request recorded by an earlier case.
    s.http->bodies.clear();
    // The third case reaches its bind, so the faults of the earlier queries must be used up by
    // then.
    s.server->Faults().AddItemFault({4242, std::string(c.faulted)});
    Await(bind->AutoBind(false));
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_EQ(Sent(s, "PlatformBindBlankAction") != nullptr, c.bindSent);
    EXPECT_TRUE(flow->goHomeDelays.empty());
    EXPECT_TRUE(HeldDigests().empty());
    // A refused account must not be remembered, since a known account is skipped by the next
    // silent check.
    EXPECT_FALSE(bind->lastSocialToken().has_value());
    if (c.line) EXPECT_TRUE(Logged(c.line));
  }
}

TEST_F(SocialBindTest, ABindTheServerRefusesIsNoBind) {
  // Nobody holds the account, so there is no profile to switch to.
  s.Login();
  SignIn("g-ada");
  // Calls the switch directly, past the queries that would have found the account free, so the
  // refusal comes from the server's bind-exist answer.
  Await(bind->SwitchBind(false));
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_TRUE(flow->goHomeDelays.empty());
  EXPECT_FALSE(bind->IsBoundSocialToken());
  EXPECT_FALSE(bind->lastSocialToken().has_value());
  // The refusal carries errorCode 0, so a zero code alone does not mean success.
  EXPECT_TRUE(Logged("Social Bind Log : SocialBindExist failure errorCode:0 \t EFailed"));
}

// The account g-new is free, but the profile already holds g-bob, so it is not added there. The
// device gets a new profile for it and the old one is left untouched.
TEST_F(SocialBindTest, AProfileHoldingAnotherAccountAsksForANewProfile) {
  BindOnServer(Lanternfall::DeviceIdHelper::GetDeviceId(), "g-bob");
  const std::string previous = s.ProfileId();
  SignIn("g-new");
  Await(bind->AutoBind(false));
  auto created = Sent(s, "PlatformBindNewProfileAction");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Find("token")->AsString(), "g-new");
  EXPECT_EQ(created->Find("device_id")->AsString(), Lanternfall::DeviceIdHelper::GetDeviceId());
  EXPECT_EQ(created->Find("device_platform")->ToString(false), "\"GooglePlay\"");
  EXPECT_TRUE(Logged("Start SocialBindNew"));
  EXPECT_TRUE(Logged("PlatformBindNewProfileAction inited"));
  EXPECT_TRUE(bind->IsBoundSocialToken());
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_EQ(flow->goHomeDelays, std::vector<float>{0});
  EXPECT_EQ(bind->lastSocialToken(), "g-new");
  EXPECT_TRUE(Logged("Social Bind Log : SocialBindNew success"));

  // The return to the title logs this device in again: as a new profile that holds the account.
  s.Login();
  EXPECT_NE(s.ProfileId(), previous);
  EXPECT_EQ(HeldDigests(), std::vector<std::string>{Digest("g-new")});
  auto old = s.server->Service().Profile(previous);
  ASSERT_TRUE(old && old->boundAccounts);
  ASSERT_EQ(old->boundAccounts->size(), 1u);
  EXPECT_EQ((*old->boundAccounts)[0]->tokenDigest, Digest("g-bob")) << "the previous profile keeps its account";
  // The same account at the title again: nothing is asked.
  Await(bind->AutoBind(false));
  // Still the one request from before the login: the client remembered g-new, so the second check
  // ends without a callback too.
  EXPECT_EQ(s.http->Count("PlatformBindNewProfileAction"), 1u);
  EXPECT_EQ(events, std::vector<bool>{true});
}

// Covers the three sign-in answers. Success goes on to bind and reports true; cancel and failure
// end the flow with a single false.
TEST_F(SocialBindTest, AForcedCheckSignsInFirst) {
  struct Case {
    const char* name;
    SignInAnswer answer;
    std::vector<bool> events;
    const char* end;
  } cases[] = {
      {"signed in", SignInAnswer::Success, {true}, "Social Bind Log : End Login result True"},
      {"cancelled", SignInAnswer::Cancel, {false}, "Social Bind Log : End Login result False"},
      {"failed", SignInAnswer::Fail, {false}, "Social Bind Log : End Login result False"},
  };
  int device = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case, device-forced-1 to device-forced-3, so the profile bound by the
    // first case is not the one the others start from.
    s.Login("device-forced-" + std::to_string(++device));
    PlayGamesStandIn::SignOut();
    PlayGamesStandIn::SetAnswer(c.answer);
    NewRun();
    Await(bind->AutoBind(true));
    EXPECT_EQ(events, c.events);
    EXPECT_TRUE(Logged("Social Bind Log : Start Login"));
    EXPECT_TRUE(Logged(c.end));
  }
}

TEST_F(SocialBindTest, AForcedCheckOnAnUnusablePlatformShowsTheAlert) {
  Vantorel::Social::SocialManager::Instance().Initialize(config, "pier");
  auto center = std::dynamic_pointer_cast<Vantorel::Social::GameCenter>(
      Vantorel::Social::SocialManager::Instance().socialPlatform());
  ASSERT_NE(center, nullptr);
  // Makes the platform unusable, so the forced check ends at the alert. No game login is needed
  // for that.
  center->isEnable = false;
  int sceneCalls = 0;
  int oldCodeCalls = 0;
  // Two kinds of listener are added before the flow starts: the persistent one must survive when
  // the flow sets its own handler on the alert, the plain one must not.
  disabled->onButtonClicked.AddPersistentListener(disabled, "Scene", [&](engine::Object*) { ++sceneCalls; });
  disabled->onButtonClicked.AddListener([&] { ++oldCodeCalls; });
  Await(bind->AutoBind(true));
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_TRUE(Lanternfall::UI::UIAlertView::instance()->gameObject()->activeSelf());
  disabled->OnButtonClicked();
  EXPECT_EQ(events, (std::vector<bool>{false, false})) << "at once and again at the alert's button";
  EXPECT_EQ(sceneCalls, 1) << "listeners of the scene stay";
  EXPECT_EQ(oldCodeCalls, 0) << "listeners added by code are replaced";
}

TEST_F(SocialBindTest, TheBindOfferNamesThePlatformAndItsButtonsEndTheFlow) {
  s.Login();
  // Has to stand before the dialog is shown, because the labels need the source tree's settings.
  SourceTree sourceTree;
  // The offer's texts take the platform's own text as {0}: BIND_TEST_OFFER with GOOGLEPLAY_CONTENT
  // gives "Offer: Keep your story with Play Games", and BIND_TEST_RIGHT with GOOGLEPLAY_BUTTON
  // gives "Go Play Games".
  Framework::LocalizationManager::LoadAdditionalLoacalizationString(
      "bind", "KEY|en\nBIND_TEST_OFFER|Offer: {0}\nBIND_TEST_RIGHT|Go {0}\n"
              "GOOGLEPLAY_CONTENT|Keep your story with Play Games\nGOOGLEPLAY_BUTTON|Play Games\n");
  bind->ShowBind();
  UIConfirmView* view = UIConfirmView::instance();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->contentLabel);
  EXPECT_EQ(view->contentLabel->text(), "Offer: Keep your story with Play Games");
  ASSERT_TRUE(view->rightTextLabel);
  EXPECT_EQ(view->rightTextLabel->text(), "Go Play Games");

  // Declined.
  offer->OnLeftButtonClicked();
  EXPECT_EQ(events, std::vector<bool>{false});

  // Accepted: the forced check signs in and binds; the offer closes after it.
  bind->ShowBind();
  offer->OnRightButtonClicked();
  // Events still holds the false from the declined offer, so the wait is for a second entry.
  ASSERT_TRUE(s.FramesUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Logged("Social Bind Log : AutoBind  force:True"));
}

// Button and prompt start from opposite states: with no account bound the button is visible and
// the prompt hidden until Show. A successful bind hides both.
TEST_F(SocialBindTest, TheButtonAndThePromptFollowTheBinding) {
  s.Login();
  SourceTree sourceTree;
  engine::GameObject* buttonObject = engine::GameObject::Create("BindButton");
  buttonObject->AddComponent<SocialBindButton>();
  engine::GameObject* promptObject = engine::GameObject::Create("BindPrompt");
  auto* prompt = promptObject->AddComponent<UISocialBindingDummy>();
  EXPECT_TRUE(buttonObject->activeSelf());
  EXPECT_FALSE(promptObject->activeSelf());

  prompt->Show();
  EXPECT_TRUE(promptObject->activeSelf());
  EXPECT_TRUE(Logged("SocialBind!"));
  // Show put up the bind offer, so accepting it runs the forced check, which signs in and binds.
  offer->OnRightButtonClicked();
  ASSERT_TRUE(s.FramesUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_FALSE(promptObject->activeSelf());
  EXPECT_FALSE(buttonObject->activeSelf()) << "the profile holds an account now";

  // Once bound, the prompt closes again at once.
  prompt->Show();
  EXPECT_FALSE(promptObject->activeSelf());
}

// The invoke helpers are static, so neither the fixture nor a SocialBind instance is needed. An
// exception thrown by the starter is kept in the awaitable and rethrown by get(), instead of
// escaping from the call itself.
TEST(SocialBindInvokeTest, AThrowWhileStartingFailsTheAwaitable) {
  auto query = SocialBind::AsyncInvokeQuery([](SocialBind::QueryCallback) { throw std::runtime_error("no worker"); },
                                            nullptr);
  EXPECT_THROW(query.get(), std::runtime_error);
  auto bound = SocialBind::AsyncInvokeBind([](Kestrix::ClientSDK::NetActionCallback) { throw std::runtime_error("x"); });
  EXPECT_THROW(bound.get(), std::runtime_error);
  std::vector<std::string> seen;
  // The starter answers at once, so get() does not block although no frames run here. The
  // awaitable yields just the success flag; the text "p-1" reaches the callback, which records
  // "ok:p-1".
  auto answered = SocialBind::AsyncInvokeQuery(
      [](SocialBind::QueryCallback cb) { cb(true, std::string("p-1")); },
      [&](bool ok, const SocialBind::Text& text) { seen.push_back((ok ? "ok:" : "no:") + text.value_or("")); });
  EXPECT_TRUE(answered.get());
  EXPECT_EQ(seen, std::vector<std::string>{"ok:p-1"}) << "the callback before the awaitable";
}

}  // namespace
