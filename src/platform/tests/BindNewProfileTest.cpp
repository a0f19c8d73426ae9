// Binding a social account to a new profile for this device, against the
// local game server in-process through the client SDK's account-binding client.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clientsdk/clients/AccountBindActionClientExtension.h"
#include "foundation/login/PlatformBindResponse.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/tests/LoopbackGameSession.h"
#include "server/BindingAnswers.h"

namespace {

using Kestrix::BaseGame::AccountServicePlatform;
using Kestrix::BaseGame::DevicePlatform;
using Kestrix::BaseGame::PlatformBindResponse;
using Kestrix::BaseGame::PlatformBindResult;
using Kestrix::ClientSDK::AccountBindActionClient;
using Kestrix::ClientSDK::AccountBindActionClientExtension;
using Kestrix::ClientSDK::NetActionCallbackContext;
using LnF::Server::BindingAnswers;

// The helpers send requests through client and then read the outcome from the server object
// itself, so a check covers what the server stored and not just what it answered. LoginAs has to
// run first, since client is null until then.
class BindNewProfileTest : public ::testing::Test {
 protected:
  // May run several times in one test, as a switch of device. A failed assertion inside a called
  // function ends just that function, so the HasFatalFailure check is what stops this one from
  // going on without a session.
  void LoginAs(const std::string& device) {
    s.Login(device);
    ASSERT_FALSE(HasFatalFailure());
    // The extension is added only when the service has none yet, and the pointer is fetched again
    // after each login so that it belongs to the service now in use.
    if (!AccountBindActionClientExtension::GetAccountBindClient(*s.remote->RemoteService()))
      AccountBindActionClientExtension::AddAccountBindClient(*s.remote->RemoteService());
    client = AccountBindActionClientExtension::GetAccountBindClient(*s.remote->RemoteService());
    ASSERT_NE(client, nullptr);
  }
  struct Answer {
    // The value -1 and the null reply remain when no callback comes, so a missing answer cannot
    // pass for error code 0.
    int errorCode = -1;
    std::shared_ptr<PlatformBindResponse> reply;
  };
  // Turns the callback style of the client into a return value: start receives the callback,
  // launches the request with it, and frames then run until the callback has set answered.
  template <class Start>
  Answer Await(Start start) {
    Answer answer;
    bool answered = false;
    start([&](const NetActionCallbackContext& context) {
      answered = true;
      answer.errorCode = context.ErrorCode();
      // The cast gives null when the result is of another type, which is why the tests check the
      // reply before they read it.
      answer.reply = std::dynamic_pointer_cast<PlatformBindResponse>(context.ActionResult());
    });
    // Gives up after 200 frames. ASSERT cannot be used in a function that returns a value, so a
    // timeout is recorded here and the default Answer goes back to the caller.
    EXPECT_TRUE(s.FramesUntil([&] { return answered; }, 200));
    return answer;
  }
  // Platform and device are passed on as given, not taken from the login, so that a test can send
  // values that don't fit the session.
  Answer BindNew(const std::string& token, DevicePlatform platform, const std::string& device) {
    return Await([&](auto callback) {
      client->BindNewProfile(AccountServicePlatform::GooglePlay, token, platform, device, callback);
    });
  }
  // Binds the token to the profile that is logged in now. The tests use it to give a profile an
  // account before the request under test.
  Answer BindBlank(const std::string& token) {
    return Await([&](auto callback) {
      client->BindBlank(AccountServicePlatform::GooglePlay, token, "", false, callback);
    });
  }
  // An unknown profile or one without an account list gives an empty vector. An account without a
  // digest still adds an empty string, so it shows up in an exact comparison.
  std::vector<std::string> HeldDigests(const std::string& profileId) {
    std::vector<std::string> held;
    auto profile = s.server->Service().Profile(profileId);
    if (profile && profile->boundAccounts)
      for (const auto& account : *profile->boundAccounts) held.push_back(account->tokenDigest.value_or(""));
    return held;
  }
  // Asks the server which profile owns the device on this machine's platform; a device without one
  // gives a text that is no profile id instead of an exception.
  std::string ProfileOfDevice(const std::string& device) {
    return s.server->Service()
        .ProfileIdOfDevice(static_cast<int32_t>(Lanternfall::DeviceIdHelper::GetDevicePlatform()), device)
        .value_or("(none)");
  }
  // Collects just the record keys, in a set, so two profiles can be compared whatever the order
  // and content of their records.
  std::set<std::string> DataKeys(const std::string& profileId) {
    std::set<std::string> keys;
    auto profile = s.server->Service().Profile(profileId);
    if (profile && profile->gameData && profile->gameData->gameDataList)
      for (const auto& [key, record] : *profile->gameData->gameDataList) keys.insert(key);
    return keys;
  }

  facade_test::GameSession s;
  std::shared_ptr<AccountBindActionClient> client;
};

// Compares the new profile with one made by an ordinary first login, then checks what became of
// the profile the device came from.
TEST_F(BindNewProfileTest, TheDeviceMovesToANewProfileHoldingTheAccount) {
  LoginAs("device-fresh");
  const std::set<std::string> freshKeys = DataKeys(s.ProfileId());
  // With no keys here, the later comparison would also hold for a new profile without data.
  ASSERT_FALSE(freshKeys.empty());

  // The login uses the id that the client reports for itself, and the bind request repeats it. The
  // other test shows that a differing device or platform is refused.
  const std::string device = Lanternfall::DeviceIdHelper::GetDeviceId();
  LoginAs(device);
  const std::string previous = s.ProfileId();
  // Gives the old profile an account of its own, so that the end of the test can tell whether it
  // stayed there or moved along.
  ASSERT_EQ(BindBlank("g-bob").reply->Result, PlatformBindResult::ESuccess);

  Answer answer = BindNew("g-new", Lanternfall::DeviceIdHelper::GetDevicePlatform(), device);
  EXPECT_EQ(answer.errorCode, 0);
  ASSERT_NE(answer.reply, nullptr) << "the client reads a bind response";
  EXPECT_EQ(answer.reply->Result, PlatformBindResult::ESuccess);
  EXPECT_EQ(answer.reply->TargetPlatform, AccountServicePlatform::GooglePlay);
  EXPECT_EQ(answer.reply->BindToken, "g-new");

  const std::string created = ProfileOfDevice(device);
  ASSERT_NE(created, previous) << "the device belongs to the new profile";
  // The whole list is compared: g-new is the one account here, and g-bob was not carried over.
  EXPECT_EQ(HeldDigests(created), std::vector<std::string>{BindingAnswers::TokenDigest("g-new")});
  EXPECT_EQ(DataKeys(created), freshKeys) << "a new player as a first login makes one";
  auto old = s.server->Service().Profile(previous);
  ASSERT_NE(old, nullptr);
  EXPECT_FALSE(old->deviceId.has_value()) << "the previous profile gave the device up";
  EXPECT_EQ(HeldDigests(previous), std::vector<std::string>{BindingAnswers::TokenDigest("g-bob")})
      << "and keeps its own account";

  // The next login of the device lands on the new profile, which the client loads.
  LoginAs(device);
  EXPECT_EQ(s.ProfileId(), created);
  // The same request sent from the new profile finds its token already bound there and reports
  // that.
  auto again = BindNew("g-new", Lanternfall::DeviceIdHelper::GetDevicePlatform(), device);
  ASSERT_NE(again.reply, nullptr);
  EXPECT_EQ(again.reply->Result, PlatformBindResult::EAlreadyBoundSameToken);
}

// A refusal is a regular answer: the error code stays 0 and the reason is in the Result of the
// reply.
TEST_F(BindNewProfileTest, ARequestThatCannotMakeANewProfileChangesNothing) {
  LoginAs("device-other");
  // Gives g-other an owner other than the profile under test, which the fifth case relies on.
  ASSERT_EQ(BindBlank("g-other").reply->Result, PlatformBindResult::ESuccess);
  const std::string device = Lanternfall::DeviceIdHelper::GetDeviceId();
  LoginAs(device);
  const std::string current = s.ProfileId();
  ASSERT_EQ(BindBlank("g-mine").reply->Result, PlatformBindResult::ESuccess);
  const auto platform = Lanternfall::DeviceIdHelper::GetDevicePlatform();
  // Counted after both logins, so a profile made by one of the cases below would change the
  // number.
  const size_t profiles = s.server->Service().Store().ProfileIds().size();

  // The first four rows spoil one part of a request that would otherwise be g-new with the right
  // platform and device; the last two use tokens that are already bound. They share one session,
  // so a change left by one row would also show in the next.
  struct Case {
    const char* name;
    std::string token;
    DevicePlatform platform;
    std::string device;
    PlatformBindResult result;
  } cases[] = {
      {"no token", "", platform, device, PlatformBindResult::EFailed},
      {"no device", "g-new", platform, "", PlatformBindResult::EFailed},
      {"another device", "g-new", platform, "device-elsewhere", PlatformBindResult::EFailed},
      {"another device platform", "g-new", DevicePlatform::Apple, device, PlatformBindResult::EFailed},
      {"the account of another profile", "g-other", platform, device, PlatformBindResult::EFailed},
      {"the account of this profile", "g-mine", platform, device, PlatformBindResult::EAlreadyBoundSameToken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = BindNew(c.token, c.platform, c.device);
    EXPECT_EQ(answer.errorCode, 0);
    ASSERT_NE(answer.reply, nullptr);
    EXPECT_EQ(answer.reply->Result, c.result);
    EXPECT_EQ(s.server->Service().Store().ProfileIds().size(), profiles) << "no profile was made";
    EXPECT_EQ(ProfileOfDevice(device), current) << "the device stays";
    EXPECT_EQ(HeldDigests(current), std::vector<std::string>{BindingAnswers::TokenDigest("g-mine")});
  }
}

}  // namespace
