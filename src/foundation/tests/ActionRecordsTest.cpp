// Wire forms of the batch records, the player-message records and the action
// channel, and the numbering of the error codes.
#include <gtest/gtest.h>

#include <string>

#include "foundation/actions/ActionChannel.h"
#include "foundation/actions/ActionItem.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/actions/ActionResponse.h"
#include "foundation/actions/ActionAttribute.h"
#include "foundation/schedule/ActivityDTO.h"
#include "foundation/errors/ClientActionProtocolExceptionCode.h"
#include "foundation/errors/CoreActionExceptionCode.h"
#include "foundation/schedule/EventActivity.h"
#include "foundation/errors/ExtenedServiceExceptionCode.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/errors/ClanActionExceptionCode.h"
#include "foundation/errors/InterServiceExceptionCode.h"
#include "foundation/errors/InternalServiceExceptionCode.h"
#include "foundation/errors/LiveEventExceptionCode.h"
#include "foundation/messages/PlayerMessage.h"
#include "foundation/messages/PlayerMessageListDto.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/messages/ProcessMessageDTO.h"
#include "foundation/messages/PullMessagesAction.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/errors/SessionServiceExceptionCode.h"

using namespace Kestrix::BaseGame;

namespace actions_test {
// The shape of a game replay action: own properties, then the inherited
// "protocol_version".
struct EpisodeSwitchProbe : ReplayAction {
  int32_t season = 0;
  int32_t episode = 0;
};
}  // namespace actions_test

// Registration fixes the wire form that the batch tests compare against. The type tag is the bare
// class name, "EpisodeSwitchProbe", without the actions_test namespace, and the key names come
// from the ActionParameterAttribute arguments and not from the member names.
KX_RECORD(actions_test::EpisodeSwitchProbe) {
  // The base is named first here, yet the expected batch text has "protocol_version" after
  // "season" and "episode". ActionResponse shows the opposite order, base members first, so the
  // position of this call is no guide to the order of the keys.
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_PROPERTY_ATTR(ActionParameterAttribute("season"), season);
  KX_PROPERTY_ATTR(ActionParameterAttribute("episode"), episode);
}

namespace {

class ActionRecords : public testing::Test {
 protected:
  // Runs before each test of the fixture, so every test works on the library that this call
  // returns. The types themselves reach it through the KX_RECORD declarations, which is why no
  // test registers anything by hand.
  void SetUp() override { library = SerializableDataLibrary::CreateInsance(); }

  std::string Write(const std::shared_ptr<const SerializableDataBase>& record) {
    Nullable<std::string> text;
    EXPECT_TRUE(library->SerializeToJsonString(record, text));
    return text.value_or("<none>");
  }

  std::shared_ptr<SerializableDataLibrary> library;
};

TEST_F(ActionRecords, FreshRecordsWriteTheirDefaults) {
  struct Case {
    const char* name;
    std::shared_ptr<SerializableDataBase> record;
    const char* json;
  };
  // Unset members come out in different ways, and the rows pin which one applies.
  // RunActionParamDTO drops "actions" but writes "session_id":null, ProcessMessageDTO writes
  // "message_items":[] for a list nobody filled, and PullMessagesAction has nothing left to write
  // and gives {}. Key order counts too, since whole strings are compared.
  const Case cases[] = {
      {"BaseActionResponse", std::make_shared<BaseActionResponse>(),
       R"({"error_code":0,"error_message":"","result":null})"},
      {"ActionResponse, base members first", std::make_shared<ActionResponse>(),
       R"({"error_code":0,"error_message":"","result":null,"hitchhiker":null,"notification_flags":0})"},
      {"RunActionResponseDTO", std::make_shared<RunActionResponseDTO>(),
       R"({"error_code":0,"error_message":null,"data":{"responses":[]}})"},
      {"RunActionParamDTO without actions", std::make_shared<RunActionParamDTO>(),
       R"({"session_id":null,"profile_id":null})"},
      {"ActionItem", std::make_shared<ActionItem>(), R"({"action":null,"time":0,"sequence_id":0})"},
      {"ProcessMessageDTO", std::make_shared<ProcessMessageDTO>(),
       R"({"message_category":null,"message_type":null,"message_id":null,"message_items":[],"message_properties":{}})"},
      {"ProcessMessageAction keeps its properties map off the wire", std::make_shared<ProcessMessageAction>(),
       R"({"message_category":null,"message_type":null,"message_id":null,"protocol_version":"default"})"},
      {"PullMessagesAction", std::make_shared<PullMessagesAction>(), R"({})"},
      {"PlayerMessage",
       std::make_shared<PlayerMessage>(),
       R"({"msg_index":0,"msg_id":null,"msg_category":null,"msg_type":null,"msg_title":null,"recipient_id":null,)"
       R"("source_id":null,"timestamp":0,"expire_time":0,"is_read":false,"hold_after_read":false})"},
      {"EventActivity", std::make_shared<EventActivity>(),
       R"({"begin_time":0,"end_time":0,"enable_local_time":false,"activities":[]})"},
      {"ActivityDTO", std::make_shared<ActivityDTO>(),
       R"({"activity_type":0,"week_day":0,"start_time":null,"end_time":null,"start_day":0,"end_day":0})"},
  };
  // A mismatch does not end the loop, so one run reports every broken record, each under the name
  // of its row.
  for (const Case& c : cases) EXPECT_EQ(Write(c.record), c.json) << c.name;
}

// Builds the object that kExampleBatch describes, so the two must be changed together. ProfileId
// stays unset and ProtocolVersion keeps its default, which is how the text comes to hold
// "profile_id":null and "protocol_version":"default".
std::shared_ptr<RunActionParamDTO> ExampleBatch() {
  auto action = std::make_shared<actions_test::EpisodeSwitchProbe>();
  action->season = 1;
  action->episode = 2;
  auto item = std::make_shared<ActionItem>();
  // The concrete type goes into the general Action member here. In the written text this object is
  // the one that carries "s_t", while the item and the batch around it do not.
  item->Action = action;
  item->Time = 1546300800;
  item->SequenceId = 3;
  auto batch = std::make_shared<RunActionParamDTO>();
  batch->Actions = std::vector<std::shared_ptr<ActionItem>>{item};
  batch->SessionId = "s1";
  return batch;
}

// Serves as the expected output of the write test and as the input of the read test. It has to
// start with its opening brace and have no space after it, because the write test cuts off exactly
// one character to build the tagged form.
constexpr const char* kExampleBatch =
    R"({"actions":[{"action":{"s_t":"EpisodeSwitchProbe","season":1,"episode":2,"protocol_version":"default"},)"
    R"("time":1546300800,"sequence_id":3}],"session_id":"s1","profile_id":null})";

TEST_F(ActionRecords, BatchWritesThePlainAndTheAutoForm) {
  auto batch = ExampleBatch();
  EXPECT_EQ(Write(batch), kExampleBatch);

  Nullable<std::string> autoText;
  // Has to be fatal, because autoText is dereferenced right after it.
  ASSERT_TRUE(library->SerializeToJsonStringAuto(batch, autoText));
  // The auto form differs from the plain one only by a type tag placed first at the root. Adding 1
  // to the pointer skips the opening brace, so {"s_t":"RunActionParamDTO", is followed directly by
  // "actions":[ and the remainder of the plain text.
  EXPECT_EQ(*autoText, std::string(R"({"s_t":"RunActionParamDTO",)") + (kExampleBatch + 1));
}

// The text names the class of the inner action only in "s_t", so this test shows that the reader
// creates the object from that tag. The batch needs no tag, as its type is given by the template
// argument.
TEST_F(ActionRecords, BatchReadsBackWithItsConcreteAction) {
  auto batch = library->SerializeFromJsonString<RunActionParamDTO>(std::string(kExampleBatch));
  // Two things can be absent here: the batch, if reading failed, and the list inside it, which is
  // optional. Both are checked before the size and the first element are used.
  ASSERT_TRUE(batch && batch->Actions);
  ASSERT_EQ(batch->Actions->size(), 1u);
  const auto& item = (*batch->Actions)[0];
  // The cast gives null unless the object really is an EpisodeSwitchProbe, so a reader that
  // created just a ReplayAction would be caught by the next line.
  auto action = std::dynamic_pointer_cast<actions_test::EpisodeSwitchProbe>(item->Action);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->season, 1);
  EXPECT_EQ(action->episode, 2);
  EXPECT_EQ(action->ProtocolVersion, "default");
  EXPECT_EQ(item->Time, 1546300800);
  EXPECT_EQ(item->SequenceId, 3);
  EXPECT_EQ(batch->SessionId, "s1");
  // A JSON null comes back as an unset value and not as an empty string.
  EXPECT_FALSE(batch->ProfileId.has_value());
}

TEST_F(ActionRecords, ServerReplyReadsUnderTheClientsLenientOptions) {
  // The second answer's result names a class this client does not know.
  const std::string reply =
      R"({"error_code":0,"error_message":null,"data":{"responses":[)"
      R"({"error_code":0,"error_message":"","result":{"s_t":"PlayerMessageListDto","msgs":[)"
      R"({"msg_index":7,"msg_id":"m7","msg_category":"AttachableMessage","msg_type":"RedeemMail",)"
      R"("expire_time":0,"properties":{"k":"v"},"attached_items":[{"id":2,"amount":5}]}]},)"
      R"("hitchhiker":{},"notification_flags":9},)"
      R"({"error_code":65552,"error_message":"mismatch","result":{"s_t":"NoSuchResult","x":1},"notification_flags":0})"
      R"(]}})";
  // The strict default is not used for this reply. With ignoreMissedClass set, the unknown
  // "NoSuchResult" costs only the one result: the list still has two answers, and the second keeps
  // its code and message.
  JsonSerializeOptions lenient;
  lenient.ignoreMissedClass = true;
  lenient.ignoreUndefinedEnumType = true;
  auto dto = library->SerializeFromJsonString<RunActionResponseDTO>(reply, &lenient);
  ASSERT_TRUE(dto && dto->Data && dto->Data->Responses);
  ASSERT_EQ(dto->Data->Responses->size(), 2u);

  const auto& first = (*dto->Data->Responses)[0];
  // Keys may be absent from the input as well: the second answer has no "hitchhiker" and the
  // message has no "msg_title", and the reply is still read.
  EXPECT_EQ(first->NotificationFlags, 9);
  // Result is held by its general type, so the cast verifies that the tag "PlayerMessageListDto"
  // selected the class.
  auto list = std::dynamic_pointer_cast<PlayerMessageListDto>(first->Result);
  ASSERT_TRUE(list && list->Msgs && list->Msgs->size() == 1);
  const auto& msg = (*list->Msgs)[0];
  EXPECT_EQ(msg->msgIndex, 7);
  EXPECT_EQ(msg->msgCategory, "AttachableMessage");
  ASSERT_TRUE(msg->properties && msg->attachedItems);
  EXPECT_EQ(*msg->properties->Find("k"), "v");
  EXPECT_EQ((*msg->attachedItems)[0]->ItemId, 2);
  EXPECT_EQ((*msg->attachedItems)[0]->Amount, 5);

  const auto& second = (*dto->Data->Responses)[1];
  // ErrorCode is a plain number, hence the cast of the enum. The literal 65552 in the reply is
  // 0x10010, the value that the code table at the end pins for GameConfigMismatched.
  EXPECT_EQ(second->ErrorCode, static_cast<int32_t>(GameActionExceptionCode::GameConfigMismatched));
  EXPECT_EQ(second->ErrorMessage, "mismatch");
  // The unknown class leaves a null pointer, so a caller has to test Result even when the reply as
  // a whole was read.
  EXPECT_EQ(second->Result, nullptr);
}

// Covers an action whose list is filled. "message_items" now stands between "message_id" and
// "protocol_version", whereas a fresh ProcessMessageAction leaves the key out.
TEST_F(ActionRecords, ClaimActionRoundTripsWithoutItsLocalProperties) {
  auto action = std::make_shared<ProcessMessageAction>();
  action->messageCategory = "IapRedeemMessage";
  action->messageType = "IapRedeem";
  action->messageId = "id-1";
  auto item = std::make_shared<PlayerMessageItemDTO>();
  // Zero is a real value on the wire: the expected text holds "id":0, so the writer does not treat
  // it as unset.
  item->ItemId = 0;
  item->Amount = 30;
  action->messageItems = std::vector<std::shared_ptr<PlayerMessageItemDTO>>{item};
  // Filled on purpose, so that its absence from the text below means something. A default action
  // would leave the key out of the comparison either way.
  action->properties = OrderedMap<std::string, Nullable<std::string>>{{"local", "only"}};
  auto wrapped = std::make_shared<ActionItem>();
  wrapped->Action = action;

  const std::string text = Write(wrapped);
  EXPECT_EQ(text,
            R"({"action":{"s_t":"ProcessMessageAction","message_category":"IapRedeemMessage",)"
            R"("message_type":"IapRedeem","message_id":"id-1","message_items":[{"id":0,"amount":30}],)"
            R"("protocol_version":"default"},"time":0,"sequence_id":0})");
  // Reads the text just produced and not a second literal, so writing and reading are proved to
  // agree with each other.
  auto back = library->SerializeFromJsonString<ActionItem>(text);
  ASSERT_TRUE(back);
  auto read = std::dynamic_pointer_cast<ProcessMessageAction>(back->Action);
  ASSERT_TRUE(read && read->messageItems);
  EXPECT_EQ(read->messageId, "id-1");
  EXPECT_EQ((*read->messageItems)[0]->Amount, 30);
  // The map was never written, so it comes back unset and not as an empty map.
  EXPECT_FALSE(read->properties.has_value());
}

// The values test the number range along with the order: -1 needs a signed type, and 5000000000
// does not fit in 32 bits, so a narrower type anywhere on the way would change the text.
TEST_F(ActionRecords, PullRequestKeepsItsCategoryOrder) {
  auto pull = std::make_shared<PullMessagesAction>();
  pull->startList = OrderedMap<std::string, int64_t>{
      {"AttachableMessage", -1}, {"NotificationMessage", 12}, {"ReferralCode", 5000000000}};
  EXPECT_EQ(Write(pull), R"({"start_list":{"AttachableMessage":-1,"NotificationMessage":12,"ReferralCode":5000000000}})");
}

TEST(PlayerMessage, IsExpired) {
  struct Case {
    int64_t expireTime;
    int64_t now;
    bool expired;
  };
  // An expire time of 0 means that the message never expires, even at INT64_MAX. Otherwise the
  // limit itself counts as expired: with 100, the time 99 is still valid, while 100 and 101 are
  // not.
  const Case cases[] = {
      {0, 0, false}, {0, INT64_MAX, false}, {100, 99, false}, {100, 100, true}, {100, 101, true},
  };
  for (const Case& c : cases) {
    PlayerMessage m;
    m.expireTime = c.expireTime;
    EXPECT_EQ(m.IsExpired(c.now), c.expired) << c.expireTime << " at " << c.now;
  }
}

TEST(ActionChannel, TextForms) {
  struct Case {
    ActionChannel channel;
    const char* text;
  };
  // Value 1 has three names; the halving search over the members lands on "OrderPlayer".
  const Case cases[] = {
      {ActionChannel::None, "None"},         {ActionChannel::PlayerAsyncReplay, "OrderPlayer"},
      {ActionChannel::Player, "Player"},     {ActionChannel::Social, "Social"},
      {ActionChannel::Matchmaking, "Matchmaking"}, {ActionChannel::Clan, "Clan"},
      {ActionChannel::Search, "Search"},     {ActionChannel::Friend, "Friend"},
      {ActionChannel::Max, "Max"},
  };
  for (const Case& c : cases) EXPECT_EQ(EnumToString(c.channel), c.text);

  // Reading accepts a name that writing does not produce. "PlayerProgression" parses to the value
  // 1, which EnumToString gives back as "OrderPlayer", so text turned into a channel and back may
  // change. The start value None makes sure a parse that stores nothing is noticed.
  ActionChannel parsed = ActionChannel::None;
  ASSERT_TRUE(EnumFromString("PlayerProgression", parsed));
  EXPECT_EQ(parsed, ActionChannel::PlayerAsyncReplay);
}

TEST(ExceptionCodes, RangesAndAnchoredMembers) {
  struct Case {
    int32_t value;
    int32_t expected;
    const char* name;
  };
  // These numbers travel in "error_code", so a changed value would make both ends disagree. Each
  // enum has its own block, for example 4099 is 0x1003 and 24585 is 0x6009. The rows labelled
  // "last" sit at the upper end of a block and reveal a shift when a member without an explicit
  // value is inserted before them.
  const Case cases[] = {
      {static_cast<int32_t>(CoreActionExceptionCode::InMaintenance), 4099, "InMaintenance"},
      {static_cast<int32_t>(CoreActionExceptionCode::InvalidClientVersion), 4100, "InvalidClientVersion"},
      {static_cast<int32_t>(CoreActionExceptionCode::IpFenceBlock), 4105, "IpFenceBlock"},
      {static_cast<int32_t>(CoreActionExceptionCode::LoginTokenBroken), 0x100D, "LoginTokenBroken"},
      {static_cast<int32_t>(InterServiceExceptionCode::KestrixActionFilterExecutingError), 0x2003, "inter last"},
      {static_cast<int32_t>(InternalServiceExceptionCode::ActorUnavailable), 0x4006, "internal last"},
      {static_cast<int32_t>(SessionServiceExceptionCode::SessionExpired), 24585, "SessionExpired"},
      {static_cast<int32_t>(SessionServiceExceptionCode::SessionEndForRelogin), 24601, "SessionEndForRelogin"},
      {static_cast<int32_t>(SessionServiceExceptionCode::LoginRequireDeviceIdError2), 0x601C, "session last"},
      {static_cast<int32_t>(GameActionExceptionCode::GameConfigMismatched), 65552, "GameConfigMismatched"},
      {static_cast<int32_t>(GameActionExceptionCode::ActionPreHandleError), 65561, "ActionPreHandleError"},
      {static_cast<int32_t>(GameActionExceptionCode::ReplayHandlerRequireReplayAction), 0x1001D, "game last"},
      {static_cast<int32_t>(ClanActionExceptionCode::InviteFriendJoinClanFullMember), 0x12008, "clan last"},
      {static_cast<int32_t>(LiveEventExceptionCode::ActiveLiveEventRevInvalid), 0x14003, "live-event last"},
      {static_cast<int32_t>(ClientActionProtocolExceptionCode::ProtocolError), 131077, "ProtocolError"},
      {static_cast<int32_t>(ClientActionProtocolExceptionCode::RemoteServiceModeError), 131084, "RemoteServiceModeError"},
      {static_cast<int32_t>(ClientActionProtocolExceptionCode::HTTPReponseStatusError), 0x2000D, "protocol last"},
      {static_cast<int32_t>(ExtenedServiceExceptionCode::RedirectionRequireDeviceId), 0x80008, "extended last"},
      {ExceptionCode::TournamentExceptionCodeStart, 262145, "tournament start"},
      {ExceptionCode::CustomExceptionCodeStart, 1048577, "custom start"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
  // Beyond the values, the enums must also be able to give their member names as text.
  EXPECT_EQ(EnumToString(SessionServiceExceptionCode::SessionExpired), "SessionExpired");
  EXPECT_EQ(EnumToString(ClientActionProtocolExceptionCode::ProtocolError), "ProtocolError");
}

}  // namespace
