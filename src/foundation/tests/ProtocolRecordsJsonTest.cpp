/*
 * Checks the JSON form of the social and redirect records, key by key. RoundTrips is a table
 * handed to RunRoundTrips: a row gives a name, the declared class, a function that builds the
 * record and the text expected for it. The other two tests read hand-written text instead, to
 * cover what the table does not: a key that belongs to another record, and an array the record
 * form passes over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/social/AddFriendResponseDTO.h"
#include "foundation/social/BroadcastMessageDTO.h"
#include "foundation/social/FriendCertificationDTO.h"
#include "foundation/social/FriendDTO.h"
#include "foundation/social/PullBroadcastMessagesResponse.h"
#include "foundation/social/ReferralCodeDTO.h"
#include "foundation/social/TagDTO.h"
#include "foundation/redirect/TargetServerResponseDTO.h"
#include "foundation/social/TournamentEventConfig.h"
#include "foundation/social/TournamentStatusResponseDto.h"
#include "RecordJsonTestUtil.h"

using namespace Kestrix::BaseGame;
using Kestrix::BaseGame::Redirection::TargetServerParameterDTO;
using Kestrix::BaseGame::Redirection::TargetServerResponseDTO;
using protocol_test::Read;

namespace {

// Score is derived from the index, 4 giving 104 and 1 giving 101, so two players in one reply have
// different values in the text.
std::shared_ptr<TournamentPlayerStatus> Status(const char* id, int32_t index, bool got) {
  auto s = std::make_shared<TournamentPlayerStatus>();
  s->ProfileId = id;
  s->Name = "n";
  s->Index = index;
  s->Score = 100 + index;
  s->HasGotReward = got;
  return s;
}

}  // namespace

// The class name under s_t appears at the root only: FriendDataDTO has it in its own row but not
// inside the friends list. It is the declared name and can differ from the C++ one, as
// TournamentPlayerStatus is written as TournamentStatus.
TEST(ProtocolRecordsJsonTest, RoundTrips) {
  protocol_test::RunRoundTrips({
      {"referral code", typeid(ReferralCodeDTO),
       [] {
         auto r = std::make_shared<ReferralCodeDTO>();
         r->ReferralCode = "AB12";
         return r;
       },
       R"({"s_t":"ReferralCodeDTO","referral_code":"AB12"})"},
      {"friends", typeid(FriendDTO),
       [] {
         auto f = std::make_shared<FriendDTO>();
         auto d = std::make_shared<FriendDataDTO>();
         d->friendProfileId = "p1";
         d->socialPlatform = "facebook";
         f->friends->push_back(d);
         return f;
       },
       R"({"s_t":"FriendDTO","friends":[{"friend_profile_id":"p1","social_platform":"facebook"}]})"},
      {"friend data", typeid(FriendDataDTO), [] { return std::make_shared<FriendDataDTO>(); },
       R"({"s_t":"FriendDataDTO","friend_profile_id":null,"social_platform":null})"},
      {"add friend response", typeid(AddFriendResponseDTO),
       [] {
         auto r = std::make_shared<AddFriendResponseDTO>();
         r->success = true;
         return r;
       },
       R"({"s_t":"AddFriendResponseDTO","success":true})"},
      {"friend certification", typeid(FriendCertificationDTO),
       [] {
         auto c = std::make_shared<FriendCertificationDTO>();
         c->certification = "cert";
         return c;
       },
       R"({"s_t":"FriendCertificationDTO","certificatioin":"cert"})"},
      {"tags", typeid(TagDTO),
       [] {
         auto t = std::make_shared<TagDTO>();
         t->updateTime = 1700000000;
         t->rev = 2;
         // A map entry is written as an object of its own with tag_list inside, not as a bare
         // array of strings.
         t->tags->Add("vip", std::make_shared<PlayerTags>(std::vector<Nullable<std::string>>{"gold", "early"}));
         return t;
       },
       R"({"s_t":"TagDTO","update_time":1700000000,"rev":2,"tags":{"vip":{"tag_list":["gold","early"]}}})"},
      {"player tags", typeid(PlayerTags), [] { return std::make_shared<PlayerTags>(); },
       R"({"s_t":"PlayerTags","tag_list":[]})"},
      {"tournament event", typeid(TournamentEventConfig),
       [] {
         auto e = std::make_shared<TournamentEventConfig>();
         e->EventId = "e1";
         auto reward = std::make_shared<TournamentReward>();
         reward->Rank = 1;
         auto item = std::make_shared<ItemReward>();
         // The id is text and the amount a number, so "3" keeps its quotes in the JSON and 2 has
         // none.
         item->id = "3";
         item->amount = 2;
         reward->ItemRewards->push_back(item);
         // Rewards is assigned as a whole list, while Customs below is filled in place and so must
         // exist after construction.
         e->Rewards = std::vector<std::shared_ptr<TournamentReward>>{reward};
         auto custom = std::make_shared<CustomsObject>();
         custom->Key = "k";
         custom->Value = "v";
         e->Customs->push_back(custom);
         return e;
       },
       R"({"s_t":"TournamentEventConfig","event_id":"e1","rewards":[{"rank":1,"itemRewards":[{"id":"3","amount":2}]}],)"
       R"("customs":[{"key":"k","value":"v"}]})"},
      {"tournament status", typeid(TournamentStatusResponseDto),
       [] {
         auto r = std::make_shared<TournamentStatusResponseDto>();
         // The two reward flags get opposite values: the player's is true, the reply's false. Had
         // both the same value, mixing up HasGotReward and has_got_reward would go unseen.
         r->MyStatus = Status("me", 4, true);
         r->HasGotReward = false;
         r->TopList = std::vector<std::shared_ptr<TournamentPlayerStatus>>{Status("top", 1, false)};
         return r;
       },
       R"({"s_t":"TournamentStatusResponseDto","my_status":{"profile_id":"me","name":"n","index":4,"score":104,)"
       R"("HasGotReward":true},"has_got_reward":false,"top_list":[{"profile_id":"top","name":"n","index":1,)"
       R"("score":101,"HasGotReward":false}]})"},
      {"player status", typeid(TournamentPlayerStatus), [] { return Status("p", 0, false); },
       R"({"s_t":"TournamentStatus","profile_id":"p","name":"n","index":0,"score":100,"HasGotReward":false})"},
      {"broadcast response", typeid(PullBroadcastMessagesResponse),
       [] {
         auto r = std::make_shared<PullBroadcastMessagesResponse>();
         auto m = std::make_shared<BroadcastMessageDTO>();
         m->MessageId = "m1";
         m->SenderId = "s";
         m->SenderName = "Sam";
         m->SendTimestamp = 1700000001;
         m->MessageType = "text";
         // Quotes and a line break in the second string check escaping. The row for a fresh
         // message has no message_body key at all, although its unset broadcast_channel is written
         // as null.
         m->MessageBody = std::vector<Nullable<std::string>>{"hi", "\"there\"\n"};
         m->BroadcastChannel = "world";
         r->Msgs = std::vector<std::shared_ptr<BroadcastMessageDTO>>{m};
         return r;
       },
       R"({"s_t":"PullBroadcastMessagesResponse","msgs":[{"message_id":"m1","sender_id":"s","sender_name":"Sam",)"
       R"("send_timestamp":1700000001,"message_type":"text","message_body":["hi","\"there\"\n"],)"
       R"("broadcast_channel":"world"}]})"},
      {"fresh broadcast message", typeid(BroadcastMessageDTO), [] { return std::make_shared<BroadcastMessageDTO>(); },
       R"({"s_t":"BroadcastMessageDTO","message_id":"","sender_id":"","sender_name":"","send_timestamp":0,)"
       R"("message_type":"","broadcast_channel":null})"},
      {"redirect answer record", typeid(TargetServerResponseDTO),
       [] {
         auto r = std::make_shared<TargetServerResponseDTO>();
         r->Status = 2;
         r->RedirectServerName = "eu";
         r->TargetServerUrl = "http://127.0.0.1:8080";
         r->TargetPatchId = "p1";
         r->TargetPatchSignature = "sig";
         // The plain mapping's member only: never written in the record form.
         r->Parameters = std::vector<std::shared_ptr<TargetServerParameterDTO>>{
             std::make_shared<TargetServerParameterDTO>()};
         return r;
       },
       R"({"s_t":"TargetServerResponseDTO","status":2,"redirect_server_name":"eu",)"
       R"("target_server_url":"http://127.0.0.1:8080","target_patch_id":"p1","patch_signatue":"sig"})"},
      {"redirect parameter record", typeid(TargetServerParameterDTO),
       [] {
         // Written at the root, a parameter does have a record form of its own, though the answer
         // above leaves its parameter list out.
         auto p = std::make_shared<TargetServerParameterDTO>();
         p->Key = "patch_url";
         p->Value = "http://patch";
         return p;
       },
       R"({"s_t":"TargetServerParameterDTO","key":"patch_url","value":"http://patch"})"},
  });
}

TEST(ProtocolRecordsJsonTest, PlayerStatusKeysAreItsOwn) {
  // "HasGotReward" (Pascal case) belongs to the player status; "has_got_reward" to the reply.
  auto reply = Read<TournamentStatusResponseDto>(
      R"({"my_status":{"profile_id":"me","HasGotReward":true},"has_got_reward":false})");
  // Both pointers are asserted before use, since going on with a null would end the whole test
  // program instead of failing one test.
  ASSERT_NE(reply, nullptr);
  ASSERT_NE(reply->MyStatus, nullptr);
  EXPECT_TRUE(reply->MyStatus->HasGotReward);
  EXPECT_FALSE(reply->HasGotReward);

  auto status = Read<TournamentPlayerStatus>(R"({"profile_id":"me","has_got_reward":true})");
  ASSERT_NE(status, nullptr);
  // The reply's key is unknown to a player status and is skipped, so the flag keeps its
  // constructed value, false.
  EXPECT_FALSE(status->HasGotReward);
}

TEST(ProtocolRecordsJsonTest, RedirectRecordSkipsTheParameterArray) {
  auto r = Read<TargetServerResponseDTO>(R"({"status":1,"parameters":[{"key":"patch_url","value":"x"}]})");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Status, 1);
  // Parameters stays none, not an empty list, so a caller can see that nothing was read into it.
  EXPECT_FALSE(r->Parameters.has_value());
}
