#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/login/AccountServicePlatform.h"
#include "platform/kits/PlayGamesStandIn.h"
#include "platform/kits/SocialKitStandIn.h"
#include "platform/social/GameCenter.h"
#include "platform/social/GooglePlay.h"
#include "platform/social/MobShareSDK.h"
#include "platform/social/MobShareSDKUserInfoParser.h"
#include "platform/social/SocialException.h"
#include "platform/social/SocialPlatformFactory.h"
#include "platform/social/SocialPlatformTypeExtension.h"
#include "SocialTestSupport.h"

namespace {

using namespace Vantorel::Social;
using Kestrix::BaseGame::AccountServicePlatform;
using Lanternfall::Platform::PlayGamesStandIn;
using Lanternfall::Platform::SignInAnswer;
using Lanternfall::Platform::SocialKitStandIn;
using Lanternfall::Platform::SocialKitState;

// Every sign-in report a platform raised.
struct Reports {
  std::vector<bool> seen;
  // The callback holds a pointer to this object, so it must stay in place for as long as the
  // platform can report.
  void Watch(ISocialPlatform& platform) {
    platform.LoginCallback().Add([this](bool ok) { seen.push_back(ok); });
  }
};

// Names the concrete class behind the interface. "none" marks a null pointer, so a factory that
// made nothing is told apart from one that made an unexpected class.
std::string KindOf(const std::shared_ptr<ISocialPlatform>& p) {
  if (!p) return "none";
  if (std::dynamic_pointer_cast<GameCenter>(p)) return "GameCenter";
  if (std::dynamic_pointer_cast<GooglePlay>(p)) return "GooglePlay";
  if (std::dynamic_pointer_cast<MobShareSDK>(p)) return "MobShareSDK";
  return "other";
}

class Factory : public social_test::SocialFixture {};

// The platform's name is the key into the table, and a missing key falls back to "default".
// SinaWeibo has no entry here, and 7 has no name to look up, so both become GameCenter.
TEST_F(Factory, KindsWithoutEntryTakeTheDefaultClass) {
  social_test::WriteText(SocialPlatformFactory::SocialPlatformSettingsFile,
            R"({"GooglePlay": "Vantorel.Social.GooglePlay", "default": "Vantorel.Social.GameCenter"})");
  struct Case {
    const char* name;
    SocialPlatformType type;
    const char* kind;
  } cases[] = {
      {"named kind", SocialPlatformType::GooglePlay, "GooglePlay"},
      {"kind without entry", SocialPlatformType::SinaWeibo, "GameCenter"},
      {"number without a name", static_cast<SocialPlatformType>(7), "GameCenter"},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(SocialPlatformFactory::Create(c.type)), c.kind) << c.name;
  // The log line is matched with its two spaces before "type", so a change of format breaks this
  // check.
  EXPECT_TRUE(Logged("p name Vantorel.Social.GameCenter  type Vantorel.Social.GameCenter"));
}

TEST_F(Factory, TheSampleTableMakesEachPlatformAFreshObject) {
  EXPECT_EQ(KindOf(SocialPlatformFactory::Create(SocialPlatformType::SinaWeibo)), "MobShareSDK");
  EXPECT_EQ(KindOf(SocialPlatformFactory::Create(SocialPlatformType::GameCenter)), "GameCenter");
  auto first = SocialPlatformFactory::Create(SocialPlatformType::GooglePlay);
  EXPECT_EQ(KindOf(first), "GooglePlay");
  // The first object is still held, so the second cannot reuse its address; different pointers
  // prove that a new object was made.
  EXPECT_NE(first, SocialPlatformFactory::Create(SocialPlatformType::GooglePlay));
}

// A class name that matches no type gives null instead of an exception, and the log shows nothing
// after "type". Callers have to check the result.
TEST_F(Factory, AnUnknownClassMakesNothing) {
  social_test::WriteText(SocialPlatformFactory::SocialPlatformSettingsFile, R"({"default": "Vantorel.Social.Nowhere"})");
  EXPECT_EQ(SocialPlatformFactory::Create(SocialPlatformType::GooglePlay), nullptr);
  EXPECT_TRUE(Logged("p name Vantorel.Social.Nowhere  type "));
}

// Unlike an unknown class name, a table that cannot be used throws. Each message has to name its
// own cause, so the cases compare a fragment of the text.
TEST_F(Factory, MissingOrBrokenSettingsAreErrors) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* message;
  } cases[] = {
      {"no default", R"({"SinaWeibo": "Vantorel.Social.MobShareSDK"})", "no \"default\""},
      {"no file", nullptr, "cannot be read"},
      {"not JSON", "{\"GooglePlay\": ", "no JSON"},
      {"not an object", R"(["Vantorel.Social.GooglePlay"])", "no JSON object"},
      {"a value that is no text", R"({"default": 3})", "no text under \"default\""},
  };
  for (const auto& c : cases) {
    // Each case needs its own read of the file; a table kept from an earlier read would hide it.
    SocialPlatformFactory::Reset();
    // The case without a file has to delete it, because the case before has just written one.
    if (c.text)
      social_test::WriteText(SocialPlatformFactory::SocialPlatformSettingsFile, c.text);
    else
      social_test::RemoveText(SocialPlatformFactory::SocialPlatformSettingsFile);
    try {
      SocialPlatformFactory::Create(SocialPlatformType::GooglePlay);
      // Reached only when Create returned without throwing, which is a failure for each of these
      // cases.
      ADD_FAILURE() << c.name;
    } catch (const SocialException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

// The first Create fixes the table. After the file is rewritten, SinaWeibo still gives
// MobShareSDK; only after Reset does the new default, GameCenter, apply.
TEST_F(Factory, TheSettingsAreReadOnce) {
  EXPECT_EQ(KindOf(SocialPlatformFactory::Create(SocialPlatformType::SinaWeibo)), "MobShareSDK");
  social_test::WriteText(SocialPlatformFactory::SocialPlatformSettingsFile, R"({"default": "Vantorel.Social.GameCenter"})");
  EXPECT_EQ(KindOf(SocialPlatformFactory::Create(SocialPlatformType::SinaWeibo)), "MobShareSDK");
  SocialPlatformFactory::Reset();
  EXPECT_EQ(KindOf(SocialPlatformFactory::Create(SocialPlatformType::SinaWeibo)), "GameCenter");
}

class AccountKinds : public social_test::SocialFixture {};

// The two enums name the same services differently, for example SinaWeibo against Weibo, which is
// why a table connects them.
TEST_F(AccountKinds, EachKindMapsToItsAccountServiceMember) {
  EXPECT_EQ(SocialPlatformTypeExtension::ToAccountServicePlatformType(SocialPlatformType::SinaWeibo),
            AccountServicePlatform::Weibo);
  EXPECT_EQ(SocialPlatformTypeExtension::ToAccountServicePlatformType(SocialPlatformType::GooglePlay),
            AccountServicePlatform::GooglePlayGame);
  EXPECT_EQ(SocialPlatformTypeExtension::ToAccountServicePlatformType(SocialPlatformType::GameCenter),
            AccountServicePlatform::AppleGameCenter);
}

// The text must be exactly one member name. Digits, comma-separated lists and other casing are
// refused, and a kind without an entry throws, as this table has no default to fall back on.
TEST_F(AccountKinds, OnlyExactMemberNamesConvert) {
  struct Case {
    const char* name;
    const char* table;
  } cases[] = {
      {"no entry for the kind", R"({"SinaWeibo": "Weibo"})"},
      {"wrong case", R"({"GooglePlay": "googleplay"})"},
      {"digits", R"({"GooglePlay": "1"})"},
      {"a list of members", R"({"GooglePlay": "Weibo, Facebook"})"},
      {"no member", R"({"GooglePlay": "Tumblr"})"},
  };
  for (const auto& c : cases) {
    // Drops the table of the case before, so the text written next is the one that gets read.
    SocialPlatformTypeExtension::Reset();
    social_test::WriteText(SocialPlatformTypeExtension::ConvertFile, c.table);
    EXPECT_THROW(SocialPlatformTypeExtension::ToAccountServicePlatformType(SocialPlatformType::GooglePlay),
                 SocialException)
        << c.name;
  }
}

class Platforms : public social_test::SocialFixture {};

TEST_F(Platforms, GameCenterFailsBeforeLoginReturns) {
  GameCenter platform;
  Reports reports;
  reports.Watch(platform);
  // The report is raised inside this call, so a listener added afterwards would miss it. That is
  // why Watch comes first and no frame is run.
  platform.Login();
  EXPECT_EQ(reports.seen, std::vector<bool>{false});
  EXPECT_FALSE(platform.IsLogined());
  EXPECT_EQ(platform.SocialID(), std::nullopt);
  // Being enabled is separate from being signed in: it follows the isEnable field, even after a
  // failed sign-in.
  EXPECT_TRUE(platform.IsEnable());
  platform.isEnable = false;
  EXPECT_FALSE(platform.IsEnable());
}

TEST_F(Platforms, GooglePlayReportsTheServicesAnswerInALaterFrame) {
  struct Case {
    const char* name;
    SignInAnswer answer;
    bool signedIn;
  } cases[] = {
      {"signs in", SignInAnswer::Success, true},
      {"fails", SignInAnswer::Fail, false},
      {"cancelled", SignInAnswer::Cancel, false},
  };
  for (const auto& c : cases) {
    // Starts each case from a reset service, so a sign-in by the case before does not carry over.
    PlayGamesStandIn::Reset();
    PlayGamesStandIn::SetAnswer(c.answer);
    PlayGamesStandIn::SetUserId("g-7731");
    auto platform = SocialPlatformFactory::Create(SocialPlatformType::GooglePlay);
    Reports reports;
    reports.Watch(*platform);
    platform->Login();
    // Nothing may be reported before Login returns; callers can rely on the answer coming in a
    // later frame.
    EXPECT_TRUE(reports.seen.empty()) << c.name;
    Frames(2);
    EXPECT_EQ(reports.seen, std::vector<bool>{c.signedIn}) << c.name;
    EXPECT_EQ(platform->IsLogined(), c.signedIn) << c.name;
    // An id is given only while signed in. After a failure or a cancel it is nullopt, although the
    // service has a user id set.
    EXPECT_EQ(platform->SocialID(), c.signedIn ? std::optional<std::string>("g-7731") : std::nullopt) << c.name;
  }
  // The loop ended on a cancelled answer, so success has to be set again before signing out can be
  // tested.
  PlayGamesStandIn::SetAnswer(SignInAnswer::Success);
  auto platform = SocialPlatformFactory::Create(SocialPlatformType::GooglePlay);
  platform->Login();
  Frames(2);
  ASSERT_TRUE(platform->IsLogined());
  // Signing out takes effect at once, without a frame, and drops the id too.
  platform->Logout();
  EXPECT_FALSE(platform->IsLogined());
  EXPECT_EQ(platform->SocialID(), std::nullopt);
}

TEST_F(Platforms, AGooglePlayPlatformGoneBeforeTheAnswerIsNotCalled) {
  PlayGamesStandIn::SetAnswer(SignInAnswer::Success);
  bool called = false;
  {
    auto platform = SocialPlatformFactory::Create(SocialPlatformType::GooglePlay);
    platform->LoginCallback().Add([&](bool) { called = true; });
    // The platform's only owner is the local pointer, so it is destroyed at the end of this block
    // while the answer is still pending.
    platform->Login();
  }
  Frames(2);
  EXPECT_FALSE(called);
  // The service did complete the sign-in, so the missing call is due to the platform being gone
  // and not to an answer that never came.
  EXPECT_TRUE(PlayGamesStandIn::IsAuthenticated());
}

// The sharing kit's sign-in, with the kit stand-in in the scene.
class ShareKitSignIn : public social_test::SocialFixture {
 protected:
  void SetUp() override {
    // The kit has to be in the scene for the platform to reach it;
    // WithoutTheKitNothingIsSignedInOrAsked shows what happens when it is not.
    kit = engine::GameObject::Create("ShareSDK")->AddComponent<SocialKitStandIn>();
    // Registered under 1, the number of SinaWeibo, which is the platform the fixture signs in
    // with.
    kit->SetUser(1, "wb-40417");
    platform = std::dynamic_pointer_cast<MobShareSDK>(SocialPlatformFactory::Create(SocialPlatformType::SinaWeibo));
    // A fatal failure in SetUp skips the test body, so the tests may use the pointer unchecked.
    ASSERT_NE(platform, nullptr);
    SocialConfig::SocialData data;
    data.loginPlatform = SocialPlatformType::SinaWeibo;
    platform->Initialize(data);
    reports.Watch(*platform);
  }
  // Not owned: the component belongs to its game object and dangles once that object is destroyed.
  SocialKitStandIn* kit = nullptr;
  std::shared_ptr<MobShareSDK> platform;
  Reports reports;
};

// Follows a sign-in frame by frame. The first frame brings the authorisation, which makes the
// platform ask for the user information; the second brings that information, and only then are the
// id set and success reported.
TEST_F(ShareKitSignIn, SignedInOnlyOnceTheUserInformationCame) {
  kit->SetAuthorizeAnswer(SignInAnswer::Success);
  EXPECT_FALSE(platform->IsLogined());
  platform->Login();
  Frames();
  // Authorised, but the sign-in is not finished.
  EXPECT_TRUE(reports.seen.empty());
  // IsLogined is already true on authorisation alone, so it does not prove that an id is
  // available.
  EXPECT_TRUE(platform->IsLogined());
  EXPECT_EQ(platform->SocialID(), std::nullopt);
  EXPECT_EQ(kit->requests(), (std::vector<std::string>{"authorize 1", "user info 1"}));
  Frames();
  EXPECT_EQ(reports.seen, std::vector<bool>{true});
  EXPECT_EQ(platform->SocialID(), std::optional<std::string>("wb-40417"));
  // Extra frames would expose a second report of the same sign-in.
  Frames(3);
  EXPECT_EQ(reports.seen.size(), 1u);
  EXPECT_TRUE(Logged("auth success"));
  EXPECT_TRUE(Logged("SinaWeibo  get user info success"));
  // The id is the account's token at the game server, and the kit's access token stays out too.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find("wb-40417"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("stand-in-token"), std::string::npos) << line.message;
  }

  platform->Logout();
  EXPECT_FALSE(platform->IsLogined());
}

// Stops the sign-in at each of its two steps, by failure and by cancel. Whichever step ends it,
// listeners get exactly one false and no id is kept.
TEST_F(ShareKitSignIn, FailuresAndCancelsEndTheSignInOnce) {
  struct Case {
    const char* name;
    SignInAnswer authorize, userInfo;
    const char* line;
  } cases[] = {
      {"refused", SignInAnswer::Fail, SignInAnswer::Success,
       "fail! throwable stack = SocialKitStandIn; error msg = no sign-in kit on this device"},
      {"cancelled", SignInAnswer::Cancel, SignInAnswer::Success, "auth cancel !~!~~~~~~"},
      {"no user information", SignInAnswer::Success, SignInAnswer::Fail,
       "fail! throwable stack = SocialKitStandIn; error msg = no sign-in kit on this device"},
      {"user information cancelled", SignInAnswer::Success, SignInAnswer::Cancel, "get user Info cancel !~!~~~~~~"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, because "refused" and "no user information" expect the same
    // line and an earlier one could pass for the later.
    engine::test::LogCapture lines;
    reports.seen.clear();
    kit->SetAuthorizeAnswer(c.authorize);
    // Where the authorisation itself fails, this is set to Success, so a platform that wrongly
    // went on to the second step would report true and be caught.
    kit->SetUserInfoAnswer(c.userInfo);
    platform->Login();
    // Two frames are enough for both steps; the others leave room for an unwanted second report to
    // show.
    Frames(4);
    EXPECT_EQ(reports.seen, std::vector<bool>{false}) << c.name;
    EXPECT_EQ(platform->SocialID(), std::nullopt) << c.name;
    bool found = false;
    // The whole message has to match, not just a part of it.
    for (const auto& line : lines.lines()) found = found || line.message == c.line;
    EXPECT_TRUE(found) << c.name;
  }
}

// Calls the handlers directly, as the kit would, with a state that is neither success, failure nor
// cancel.
TEST_F(ShareKitSignIn, ReportsTheHandlerDoesNotKnowChangeNothing) {
  engine::json::JsonValue data = engine::json::JsonValue::MakeObject();
  // A usable id is supplied on purpose: if either handler took the report for a success, the id or
  // a follow-up request would show it.
  data.Set("userID", engine::json::JsonValue("wb-1"));
  platform->AuthHandler(9, SocialKitState::Begin, 1, data);
  platform->ShowUserHandler(9, SocialKitState::Begin, 1, data);
  EXPECT_TRUE(reports.seen.empty());
  EXPECT_EQ(platform->SocialID(), std::nullopt);
  EXPECT_TRUE(kit->requests().empty());
  // A failure without stack or message still ends the sign-in.
  platform->AuthHandler(10, SocialKitState::Fail, 1, engine::json::JsonValue::MakeObject());
  EXPECT_EQ(reports.seen, std::vector<bool>{false});
  EXPECT_TRUE(Logged("fail! throwable stack = ; error msg = "));
}

TEST_F(ShareKitSignIn, AnAuthorisationOfAnEarlierRunHasNoIdUntilSignedInAgain) {
  // Marks the account as authorised without a Login in this run. IsLogined follows the kit and
  // turns true, but the id is filled only from user information and stays absent.
  kit->SetAuthorized(1, true);
  EXPECT_TRUE(platform->IsLogined());
  EXPECT_EQ(platform->SocialID(), std::nullopt);
  kit->SetAuthorizeAnswer(SignInAnswer::Success);
  platform->Login();
  // One frame for the authorisation and one for the user information.
  Frames(2);
  EXPECT_EQ(platform->SocialID(), std::optional<std::string>("wb-40417"));
}

TEST_F(ShareKitSignIn, WithoutTheKitNothingIsSignedInOrAsked) {
  // Takes effect at once, so the kit pointer must not be used from here on.
  engine::Object::DestroyImmediate(kit->gameObject());
  EXPECT_FALSE(platform->IsLogined());
  platform->Login();
  platform->Logout();
  Frames(3);
  // Without a kit, Login raises no report, not even a failure, so a listener must not count on
  // hearing back.
  EXPECT_TRUE(reports.seen.empty());
  EXPECT_EQ(platform->SocialID(), std::nullopt);
}

// Only a text value counts as an id. The number 9 is not converted, "uid" is not taken as a
// substitute, and null data gives nullopt instead of an exception.
TEST(MobShareSDKUserInfoParserTest, TheIdIsTheTextUnderUserID) {
  using engine::json::JsonValue;
  struct Case {
    const char* name;
    const char* data;
    // Optional, so that an empty id, which is passed on as it is, stays distinct from no id.
    std::optional<std::string> id;
  } cases[] = {
      {"text", R"({"userID": "wb-9", "nickname": "Mara"})", "wb-9"},
      {"empty text", R"({"userID": ""})", ""},
      {"a number", R"({"userID": 9})", std::nullopt},
      {"absent", R"({"uid": "wb-9"})", std::nullopt},
      {"no table", R"(null)", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MobShareSDKUserInfoParser::GetUserId(22, JsonValue::Parse(c.data)), c.id) << c.name;
}

}  // namespace
