// Wire forms of the session, world-action, device-query and account-binding
// records, and how the action library sees the actions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/actions/ActionLibrary.h"
#include "foundation/login/ChangeProfileName.h"
#include "foundation/login/ChangeProfileNameDTO.h"
#include "foundation/login/Cheat.h"
#include "foundation/login/HeartBeat.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/login/LogoutRequest.h"
#include "foundation/login/PlatformBindBlankAction.h"
#include "foundation/login/PlatformBindExistAction.h"
#include "foundation/login/PlatformBindNewProfileAction.h"
#include "foundation/login/PlatformBindProfilePreviewAction.h"
#include "foundation/login/PlatformBindQueryStatusAction.h"
#include "foundation/login/PlatformBindQueryTokenAction.h"
#include "foundation/login/PlatformBindQueryTokenResponse.h"
#include "foundation/login/PlatformBindResponse.h"
#include "foundation/login/PlatformBindStatusResponse.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/login/QueryDeviceStatusAction.h"
#include "foundation/login/QueryDeviceStatusResponse.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/tracking/Track.h"

using namespace Kestrix::BaseGame;

namespace {

// Builds a record, lets the caller fill it under its own type, and returns it as the base pointer
// so that rows of different classes fit in one table. T has to be spelled out at the call, because
// it cannot be deduced from a lambda. Without a fill function the record keeps its constructed
// values.
template <class T>
std::shared_ptr<SerializableDataBase> Make(std::function<void(T&)> fill = nullptr) {
  auto r = std::make_shared<T>();
  if (fill) fill(*r);
  return r;
}

}  // namespace

// Fixes the exact text, key order included, that the actions and profile records send. Rows made
// without a fill function pin the defaults: an unset token or device id is written as null and not
// left out, and an untouched account platform is Apple.
TEST(SessionRecordsTest, WrittenForms) {
  struct Case {
    const char* name;
    std::shared_ptr<SerializableDataBase> record;
    const char* text;  // auto form
  };
  const std::vector<Case> cases = {
      {"heartbeat carries the protocol version", Make<HeartBeat>(),
       R"({"s_t":"HeartBeat","protocol_version":"default"})"},
      {"rename", Make<ChangeProfileName>([](auto& a) { a.newName = "Ada \"A\"\n"; }),
       R"({"s_t":"ChangeProfileName","new_name":"Ada \"A\"\n","protocol_version":"default"})"},
      {"track has no protocol version", Make<Track>(), R"({"s_t":"Track","tracker":null})"},
      {"logout", Make<LogoutRequest>(), R"({"s_t":"LogoutRequest"})"},
      {"cheat", Make<Cheat>([](auto& a) {
         a.command = "energy";
         // The missing second argument must stay in the list as null, so that the arguments after
         // it would keep their positions.
         a.args = std::vector<Nullable<std::string>>{std::string("5"), std::nullopt};
         // This platform is a plain number and is written as 6, unlike the bind actions, which
         // write their platforms by name.
         a.platform = 6;
       }),
       R"({"s_t":"Cheat","command":"energy","args":["5",null],"platform":6,"device_id":null,)"
       R"("protocol_version":"default"})"},
      {"fresh blank bind: the field first; the platforms are names", Make<PlatformBindBlankAction>(),
       R"({"s_t":"PlatformBindBlankAction","un_bind_previous_profile":false,"platform":"Apple","token":null,)"
       R"("device_id":null})"},
      {"bind to existing, Google Play games is GooglePlay", Make<PlatformBindExistAction>([](auto& a) {
         // GooglePlayGame is written under the name "GooglePlay". Reading accepts "GooglePlayGame"
         // as well, as the status reply in the next test shows, so both names lead to the same
         // platform.
         a.AccountServicePlatform = AccountServicePlatform::GooglePlayGame;
         a.AccountServiceToken = "t";
         // A separate enum from the account platform, written under its own key device_platform
         // even when both names read the same.
         a.DevicePlatform = DevicePlatform::GooglePlay;
         a.DeviceId = "d";
       }),
       R"({"s_t":"PlatformBindExistAction","platform":"GooglePlay","token":"t","device_platform":"GooglePlay",)"
       R"("device_id":"d"})"},
      {"bind to new profile", Make<PlatformBindNewProfileAction>([](auto& a) {
         a.AccountServicePlatform = AccountServicePlatform::Facebook;
         a.DevicePlatform = DevicePlatform::Agent;
       }),
       R"({"s_t":"PlatformBindNewProfileAction","platform":"Facebook","token":null,"device_platform":"Agent",)"
       R"("device_id":null})"},
      {"profile preview", Make<PlatformBindProfilePreviewAction>([](auto& a) {
         // Member names and keys differ between these actions: TargetPlatform here and
         // AccountServicePlatform in the others both go out as "platform".
         a.TargetPlatform = AccountServicePlatform::Weibo;
       }),
       R"({"s_t":"PlatformBindProfilePreviewAction","platform":"Weibo","token":null})"},
      {"query status", Make<PlatformBindQueryStatusAction>([](auto& a) { a.DisplayName = "Bo"; }),
       R"({"s_t":"PlatformBindQueryStatusAction","platform":"Apple","token":null,"display_name":"Bo"})"},
      {"query token", Make<PlatformBindQueryTokenAction>([](auto& a) {
         a.AccountServicePlatform = AccountServicePlatform::WeChat;
       }),
       R"({"s_t":"PlatformBindQueryTokenAction","platform":"WeChat"})"},
      {"device query", Make<QueryDeviceStatusAction>([](auto& a) {
         a.Platform = DevicePlatform::GooglePlay;
         a.DeviceId = "d";
       }),
       R"({"s_t":"QueryDeviceStatusAction","platform":"GooglePlay","device_id":"d"})"},
      {"preference", Make<PlayerPreferenceDTO>([](auto& p) { p.TimeZone = "Europe/Paris"; }),
       R"({"s_t":"PlayerPreferenceDTO","time_zone":"Europe/Paris","tag":null})"},
      {"profile name info", Make<ChangeProfileNameDTO>(),
       R"({"s_t":"ChangeProfileNameDTO","last_change_timestamp":0,"is_auto_set":false})"},
  };
  auto lib = SerializableDataLibrary::CreateInsance();
  for (const Case& c : cases) {
    Nullable<std::string> text;
    // Stops at the first record that cannot be written, since the text would then mean nothing.
    // The row's name is added to the message to show which record it was.
    ASSERT_TRUE(lib->SerializeToJsonStringAuto(c.record, text)) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

// Replies are read by the class the caller names, so their text needs no s_t.
TEST(SessionRecordsTest, RepliesRead) {
  auto lib = SerializableDataLibrary::CreateInsance();
  // The key "extra" belongs to no member. It is skipped together with its array value, which lets
  // a server add keys without breaking this client.
  auto bind = lib->SerializeFromJsonString<PlatformBindResponse>(std::string(
      R"({"target_platform":"Facebook","bind_token":"b","result":"EAlreadyBoundAnotherToken","extra":[1]})"));
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->TargetPlatform, AccountServicePlatform::Facebook);
  EXPECT_EQ(bind->BindToken, "b");
  EXPECT_EQ(bind->Result, PlatformBindResult::EAlreadyBoundAnotherToken);

  auto status = lib->SerializeFromJsonString<PlatformBindStatusResponse>(
      std::string(R"({"platform":"GooglePlayGame","social_token":"s","bound_profile_id":"p"})"));
  ASSERT_NE(status, nullptr);
  // The text says "GooglePlayGame" and the member compares equal to GooglePlay, the reverse of how
  // the bind action writes it.
  EXPECT_EQ(status->Platform, AccountServicePlatform::GooglePlay);
  EXPECT_EQ(status->BoundProfileId, "p");

  auto token = lib->SerializeFromJsonString<PlatformBindQueryTokenResponse>(
      std::string(R"({"platform":"Apple","social_token":"s"})"));
  ASSERT_NE(token, nullptr);
  // The key is social_token although the member is called PlatformToken, so a search for the key
  // will not lead to the member by name.
  EXPECT_EQ(token->PlatformToken, "s");

  auto device = lib->SerializeFromJsonString<QueryDeviceStatusResponse>(
      std::string(R"({"error_code":4099,"error_string":"maintenance","has_profile":true})"));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->ErrorCode, 4099);
  // Filled from the key error_string, another place where key and member names differ.
  EXPECT_EQ(device->ErrorMessage, "maintenance");
  EXPECT_TRUE(device->HasProfile);

  // A result name the client does not know fails unless the reading is lenient.
  const std::string unknown = R"({"result":"ELater"})";
  // The strict read gives up the whole reply, not just the one member, when the result name is
  // unknown.
  EXPECT_THROW(lib->SerializeFromJsonString<PlatformBindResponse>(unknown), SerializableDataException);
  JsonSerializeOptions lenient;
  lenient.ignoreUndefinedEnumType = true;
  auto lenientBind = lib->SerializeFromJsonString<PlatformBindResponse>(unknown, &lenient);
  ASSERT_NE(lenientBind, nullptr);
  // Under lenient reading an unknown result ends up as ESuccess. Code that reads this way cannot
  // tell the two apart by looking at Result alone.
  EXPECT_EQ(lenientBind->Result, PlatformBindResult::ESuccess);
}

// Checks which channel and flags the library reports for the actions. LogoutRequest and Cheat are
// the two rows on PlayerAsyncReplay; the others use Player. Only LogoutRequest counts as a logout,
// and only Cheat has a pre-handler and the cheat mark.
TEST(SessionRecordsTest, ActionDescriptors) {
  struct Case {
    const char* name;
    // A type_index can be copied and so kept in a vector, which a type_info cannot. The typeid
    // results in the rows convert to it on their own.
    std::type_index type;
    ActionChannel channel;
    // The rows fill these by position, in the order pre-handler, logout, cheat. Swapping two of
    // them would compile and check the wrong flag.
    bool preHandler, logout, cheat;
  };
  const std::vector<Case> cases = {
      {"HeartBeat", typeid(HeartBeat), ActionChannel::Player, false, false, false},
      {"ChangeProfileName", typeid(ChangeProfileName), ActionChannel::Player, false, false, false},
      {"Track", typeid(Track), ActionChannel::Player, false, false, false},
      {"LogoutRequest", typeid(LogoutRequest), ActionChannel::PlayerAsyncReplay, false, true, false},
      {"Cheat", typeid(Cheat), ActionChannel::PlayerAsyncReplay, true, false, true},
      {"PlatformBindBlankAction", typeid(PlatformBindBlankAction), ActionChannel::Player, false, false, false},
      {"PlatformBindExistAction", typeid(PlatformBindExistAction), ActionChannel::Player, false, false, false},
      {"PlatformBindNewProfileAction", typeid(PlatformBindNewProfileAction), ActionChannel::Player, false, false,
       false},
      {"PlatformBindProfilePreviewAction", typeid(PlatformBindProfilePreviewAction), ActionChannel::Player, false,
       false, false},
      {"PlatformBindQueryStatusAction", typeid(PlatformBindQueryStatusAction), ActionChannel::Player, false, false,
       false},
      {"PlatformBindQueryTokenAction", typeid(PlatformBindQueryTokenAction), ActionChannel::Player, false, false,
       false},
  };
  // Neither a value nor any list entries are passed in, yet the lookups below find their actions,
  // so the descriptors do not depend on these arguments.
  ActionLibrary library(std::nullopt, {});
  for (const Case& c : cases) {
    auto attribute = library.GetActionAttributeByType(c.type);
    // Must stop the test on null, because the checks below read through the pointer.
    ASSERT_NE(attribute, nullptr) << c.name;
    EXPECT_EQ(attribute->Channel, c.channel) << c.name;
    EXPECT_EQ(attribute->HasPreHandler, c.preHandler) << c.name;
    EXPECT_EQ(attribute->IsLogoutAction, c.logout) << c.name;
    EXPECT_EQ(attribute->IsCheatAction, c.cheat) << c.name;
  }
  // Records that are not channel actions: the login request travels on its own.
  EXPECT_EQ(library.GetActionAttributeByType(typeid(QueryDeviceStatusAction)), nullptr);
  // A null descriptor is the normal answer for a type that is not a channel action. The word
  // Action in a name is no sign of one: QueryDeviceStatusAction gets null just as LoginRequest
  // does.
  EXPECT_EQ(library.GetActionAttributeByType(typeid(LoginRequest)), nullptr);
}
