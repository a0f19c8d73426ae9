/*
 * Pins down the JSON text of records that carry a schedule: live events, shop promotions and
 * tournaments. Builder functions make filled records, and string constants hold the matching text
 * without its opening brace, so one piece can serve both as a whole record and as a nested one.
 * The round-trip table pairs builders with expected text. The remaining tests cover the defaults a
 * fresh record writes, members absent from the input, and the step from a parsed reply to a
 * LiveEventCollection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/KestrixShopData.h"
#include "foundation/shop/KestrixShopPromotionEvent.h"
#include "foundation/shop/KestrixShopRefreshResponse.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/liveevent/LiveEventsResponseDTO.h"
#include "foundation/social/TournamentConfigCollection.h"
#include "RecordJsonTestUtil.h"

using namespace Kestrix::BaseGame;
using protocol_test::Read;

// Records that carry a schedule write their own keys first, then the schedule's.
namespace {

// Sets only the type and the two times. The week day, start day and end day keep 0, which is why
// kDaily still lists them as zeros.
std::shared_ptr<ActivityDTO> Daily() {
  auto a = std::make_shared<ActivityDTO>();
  a->ActivityType = ActivityDTO::Daily;
  a->StartTime = "10:00";
  a->EndTime = "11:00";
  return a;
}

// Must stay above kFullEvent: strings at namespace scope are built in order of definition, and
// kFullEvent copies this one while it is being built.
const std::string kDaily =
    R"({"activity_type":1,"week_day":0,"start_time":"10:00","end_time":"11:00","start_day":0,"end_day":0})";

std::shared_ptr<LiveEventItemDTO> FullEvent() {
  auto e = std::make_shared<LiveEventItemDTO>();
  e->EventId = "e1";
  e->EventName = "Spring";
  e->EventType = "quest";
  e->WarmupTime = 90;
  e->IsRemoved = false;
  auto p = std::make_shared<LiveEventItemAdditionalParamDTO>();
  p->Key = "goal";
  p->Value = "10";
  // AdditionalParams and Tags are assigned as whole lists because a fresh event holds none, as the
  // defaults test shows by the absent keys. Activities starts as an empty list, so it can be
  // pushed to directly.
  e->AdditionalParams = std::vector<std::shared_ptr<LiveEventItemAdditionalParamDTO>>{p};
  e->Tags = std::vector<Nullable<std::string>>{"new"};
  e->TagCategory = "season";
  e->BeginTime = 100;
  e->EndTime = 200;
  e->EnableLocalTime = true;
  e->Activities->push_back(Daily());
  return e;
}

// Starts after the opening brace and ends with the closing one. A top-level use puts the brace and
// the s_t pair in front; a use inside a list puts only the brace there. A new field on the event
// has to be added here at its written position.
const std::string kFullEvent =
    R"("event_id":"e1","event_name":"Spring","event_type":"quest","warmup_time":90,"is_removed":false,)"
    R"("additional_params":[{"key":"goal","value":"10"}],"tags":["new"],"tag_category":"season",)"
    R"("begin_time":100,"end_time":200,"enable_local_time":true,"activities":[)" +
    kDaily + "]}";

// Leaves EnableLocalTime and the activities untouched, so kPromotion expects false and an empty
// list for them.
std::shared_ptr<KestrixShopPromotionEvent> Promotion() {
  auto p = std::make_shared<KestrixShopPromotionEvent>();
  p->eventName = "spring";
  p->categoryName = "energy";
  auto slot = std::make_shared<KestrixShopSlot>();
  slot->slotId = "s1";
  slot->offerId = "o1";
  p->slots->Add("s1", slot);
  p->BeginTime = 1;
  p->EndTime = 2;
  return p;
}

// Has no opening brace, like kFullEvent, so that the promotion can stand alone with its s_t or sit
// inside the shop's list without one.
const std::string kPromotion =
    R"("event_name":"spring","category_name":"energy","slots":{"s1":{"slot_id":"s1","offer_id":"o1"}},)"
    R"("begin_time":1,"end_time":2,"enable_local_time":false,"activities":[]})";

}  // namespace

// A row holds a label, the record type, a builder and the exact expected text. The s_t value is a
// registered name and need not equal the C++ name: KestrixShopPromotionEvent is written as
// KestrixShopPromotionEvents, so renaming a class must not change the text.
TEST(ScheduledRecordsJsonTest, RoundTrips) {
  protocol_test::RunRoundTrips({
      {"live event", typeid(LiveEventItemDTO), [] { return FullEvent(); },
       R"({"s_t":"LiveEventItemDTO",)" + kFullEvent},
      {"live event parameter", typeid(LiveEventItemAdditionalParamDTO),
       [] { return std::make_shared<LiveEventItemAdditionalParamDTO>(); },
       R"({"s_t":"LiveEventItemAdditionalParamDTO","key":null,"value":null})"},
      {"live events reply", typeid(LiveEventsResponseDTO),
       [] {
         auto r = std::make_shared<LiveEventsResponseDTO>();
         // The nested event is of the list's declared element class, so its expected text has no
         // s_t, only a bare brace before kFullEvent.
         r->Events = std::vector<std::shared_ptr<LiveEventItemDTO>>{FullEvent()};
         r->Version = 3;
         r->ServerTime = 150;
         return r;
       },
       R"({"s_t":"LiveEventsResponseDTO","events":[{)" + kFullEvent + R"(],"version":3,"server_time":150})"},
      {"promotion event", typeid(KestrixShopPromotionEvent), [] { return Promotion(); },
       R"({"s_t":"KestrixShopPromotionEvents",)" + kPromotion},
      {"shop refresh reply", typeid(KestrixShopRefreshResponse),
       [] {
         auto r = std::make_shared<KestrixShopRefreshResponse>();
         r->rev = 9;
         r->shopData = std::make_shared<KestrixShopData>();
         auto offer = std::make_shared<KestrixShopOffer>();
         // Only the id is set, so the expected offer also fixes the defaults: type 0, null costs,
         // a reward with no items and bonus 0.
         offer->offerId = "o1";
         r->shopData->offers->Add("o1", offer);
         // New shop data already holds an empty promotion list, so no list has to be created
         // first. In the expected text kPromotion closes its own object, and the final brackets
         // close the list, the shop and the reply.
         r->shopData->promotionEvents->push_back(Promotion());
         return r;
       },
       R"({"s_t":"KestrixShopRefreshResponse","rev":9,"shop":{"categories":{},"offers":{"o1":{"offer_id":"o1",)"
       R"("offer_type":0,"iap_cost":null,"in_game_item_cost":null,"reward":{"items":[]},"bonus":0}},)"
       R"("promotion_events":[{)" +
           kPromotion + "]}}"},
      {"tournaments", typeid(TournamentConfigCollection),
       [] {
         auto c = std::make_shared<TournamentConfigCollection>();
         auto t = std::make_shared<TournamentConfig>();
         t->Id = "t1";
         t->Name = "Cup";
         t->Type = "weekly";
         auto e = std::make_shared<TournamentEventConfig>();
         e->EventId = "e1";
         // The event sets no customs, yet they are written as an empty list and not left out.
         t->EventList = std::vector<std::shared_ptr<TournamentEventConfig>>{e};
         t->BeginTime = 5;
         t->EndTime = 6;
         c->Configs->push_back(t);
         return c;
       },
       R"({"s_t":"TournamentConfigCollection","configs":[{"id":"t1","name":"Cup","type":"weekly",)"
       R"("event_list":[{"event_id":"e1","customs":[]}],"begin_time":5,"end_time":6,"enable_local_time":false,)"
       R"("activities":[]}]})"},
  });
}

TEST(ScheduledRecordsJsonTest, FreshRecordsWriteTheirDefaults) {
  auto lib = SerializableDataLibrary::CreateInsance();
  // Unset members do not share one form: event_id and event_type are null, event_name and
  // tag_category are empty text, and additional_params and tags are missing altogether.
  EXPECT_EQ(protocol_test::WritePlain(*lib, std::make_shared<LiveEventItemDTO>()),
            R"({"event_id":null,"event_name":"","event_type":null,"warmup_time":0,"is_removed":false,)"
            R"("tag_category":"","begin_time":0,"end_time":0,"enable_local_time":false,"activities":[]})");
  EXPECT_EQ(protocol_test::WritePlain(*lib, std::make_shared<KestrixShopData>()),
            R"({"categories":{},"offers":{},"promotion_events":[]})");
}

TEST(ScheduledRecordsJsonTest, ShopDataWithoutPromotionsReadsAsEmptyList) {
  auto data = Read<KestrixShopData>(R"({"categories":{"energy":{"category_name":"energy"}}})");
  ASSERT_NE(data, nullptr);
  // The member is nullable, so it is checked for a value before the list inside it is touched.
  ASSERT_TRUE(data->promotionEvents.has_value());
  EXPECT_TRUE(data->promotionEvents->empty());
  ASSERT_NE(data->categories->Find("energy"), nullptr);
  // The category's slots were not in the text: its new empty map stays.
  EXPECT_TRUE((*data->categories->Find("energy"))->slots->empty());
}

// Of the four events only "a" and "d" end up in the collection: "b" is marked removed and "c" has
// an empty type. That leaves one "quest" and one "sale", hence the size of 2.
TEST(ScheduledRecordsJsonTest, LoginReplyBuildsTheCollection) {
  auto reply = Read<LiveEventsResponseDTO>(
      R"({"events":[{"event_id":"a","event_type":"quest","begin_time":10,"end_time":20},)"
      R"({"event_id":"b","event_type":"quest","is_removed":true},)"
      R"({"event_id":"c","event_type":"","begin_time":10,"end_time":20},)"
      R"({"event_id":"d","event_type":"sale","additional_params":[{"key":"k","value":"v"}]}],)"
      R"("version":4,"server_time":15})");
  ASSERT_NE(reply, nullptr);
  LiveEventCollection collection(reply->Events);
  EXPECT_EQ(collection.Events().size(), 2u);
  ASSERT_NE(collection.GetEventWithType("quest"), nullptr);
  // The reply's own server time serves as the clock: 15 lies between the begin time 10 and the end
  // time 20.
  EXPECT_TRUE(collection.GetEventWithType("quest")->IsLive(reply->ServerTime, "UTC"));
  // The key and value pairs of additional_params can be looked up by key once the collection is
  // built.
  EXPECT_EQ(collection.GetEventWithType("sale")->EventParams.Find("k")->value(), "v");
  EXPECT_TRUE(collection.GetEventsWithType("").empty());
}
