/*
 * Checks how live event records become a queryable collection and how a single event answers
 * questions about time. Records pass through the collection's constructor, which drops invalid
 * ones, rejects repeats and keeps the reply order that id, type and signature queries then follow.
 * Each item reads its record through a shared pointer, so a test can change the record after
 * wrapping it and see the new values. Times are Unix seconds, and activity windows are worked out
 * in UTC or in a named zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <date/date.h>

#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;
using namespace std::chrono_literals;

namespace {

// An event needs a non-empty id and type and must not be removed to count as valid, so these three
// are the parameters and the other members keep their defaults.
std::shared_ptr<LiveEventItemDTO> Event(Nullable<std::string> id, Nullable<std::string> type, bool removed = false) {
  auto dto = std::make_shared<LiveEventItemDTO>();
  dto->EventId = std::move(id);
  dto->EventType = std::move(type);
  dto->IsRemoved = removed;
  return dto;
}

std::shared_ptr<LiveEventItemAdditionalParamDTO> Param(Nullable<std::string> key, Nullable<std::string> value) {
  auto p = std::make_shared<LiveEventItemAdditionalParamDTO>();
  p->Key = std::move(key);
  p->Value = std::move(value);
  return p;
}

// Start and end are clock times such as "10:00". The day numbers are passed only for the weekly
// window in these tests, where 1 and 5 stand for Monday and Friday.
std::shared_ptr<ActivityDTO> Window(int32_t type, const char* start, const char* end, int32_t startDay = 0,
                                    int32_t endDay = 0) {
  auto a = std::make_shared<ActivityDTO>();
  a->ActivityType = static_cast<uint8_t>(type);
  a->StartTime = start;
  a->EndTime = end;
  a->StartDay = startDay;
  a->EndDay = endDay;
  return a;
}

// sys_seconds counts whole seconds from 1970-01-01 UTC, so the raw count is already the Unix time
// that the items expect.
int64_t Unix(date::sys_seconds t) { return t.time_since_epoch().count(); }

// The id is dereferenced unchecked, so each item must have one; the collection guarantees that by
// leaving out records without an id.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<LiveEventItem>>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(*item->EventId());
  return ids;
}

std::vector<std::string> Ids(const LiveEventCollection::RecordList& records) {
  std::vector<std::string> ids;
  for (const auto& record : records) ids.push_back(*record->EventId);
  return ids;
}

}  // namespace

// Of the nine entries only a, b and c survive: one is removed, two lack a type, two lack an id and
// one is a null pointer.
TEST(LiveEventCollectionTest, InvalidRecordsAreLeftOutAndTypesKeepReplyOrder) {
  LiveEventCollection collection(LiveEventCollection::RecordList{
      Event("a", "quest"),
      Event("removed", "quest", true),
      Event("no-type", ""),
      Event("none-type", std::nullopt),
      Event("", "quest"),
      Event(std::nullopt, "quest"),
      nullptr,
      Event("b", "sale"),
      Event("c", "quest"),
  });
  std::vector<std::string> keys;
  for (const auto& [id, item] : collection.Events()) keys.push_back(id);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Ids(collection.GetEventsWithType("quest")), (std::vector<std::string>{"a", "c"}));
  // With several events of one type the first in reply order is returned, here a and not c.
  EXPECT_EQ(*collection.GetEventWithType("quest")->EventId(), "a");
  EXPECT_EQ(*collection.GetEventWithType("sale")->EventId(), "b");
  // The records with an empty or absent type were dropped, so asking for such a type finds nothing
  // instead of finding them.
  EXPECT_TRUE(collection.GetEventsWithType("").empty());
  EXPECT_TRUE(collection.GetEventsWithType(std::nullopt).empty());
  EXPECT_TRUE(collection.GetEventsWithType("unknown").empty());
  EXPECT_EQ(collection.GetEventWithType("unknown"), nullptr);
}

TEST(LiveEventCollectionTest, EmptyInputGivesAnEmptyCollection) {
  EXPECT_TRUE(LiveEventCollection(std::nullopt).Events().empty());
  EXPECT_TRUE(LiveEventCollection(LiveEventCollection::RecordList{}).Events().empty());
  // A default-built collection must also accept the query with no hashes at all.
  EXPECT_TRUE(LiveEventCollection().GetUpdatedLiveEvents(std::nullopt, 0).empty());
}

TEST(LiveEventCollectionTest, RepeatsFailTheConstruction) {
  struct Case {
    const char* name;
    LiveEventCollection::RecordList records;
    bool fails;
  };
  auto repeatedParams = Event("p", "quest");
  repeatedParams->AdditionalParams = std::vector<std::shared_ptr<LiveEventItemAdditionalParamDTO>>{
      Param("k", "1"), Param("k", "2")};
  // This record shares the faulty parameter list with the one above but is flagged as removed, so
  // the two cases differ in validity alone.
  auto removedRepeatedParams = Event("q", "quest", true);
  removedRepeatedParams->AdditionalParams = repeatedParams->AdditionalParams;
  // An id counts as repeated only among valid records: a as "quest" and "sale" throws, while the
  // same pair with the second one removed does not. The type plays no part in the comparison.
  const std::vector<Case> cases = {
      {"repeated id", {Event("a", "quest"), Event("a", "sale")}, true},
      {"repeated id of a removed record", {Event("a", "quest"), Event("a", "sale", true)}, false},
      {"repeated parameter key", {repeatedParams}, true},
      // Parameters of an invalid record are never read.
      {"repeated key of a removed record", {removedRepeatedParams}, false},
  };
  for (const auto& c : cases) {
    if (c.fails)
      EXPECT_THROW(LiveEventCollection{c.records}, std::invalid_argument) << c.name;
    else
      EXPECT_NO_THROW(LiveEventCollection{c.records}) << c.name;
  }
}

TEST(LiveEventCollectionTest, EventParamsSkipEmptyKeysAndKeepValues) {
  auto dto = Event("a", "quest");
  // Only the key decides whether a parameter is kept. An empty or absent value stays as it is, and
  // the two remain distinct. Starting with z and ending with a shows that the order is that of the
  // list, not of the keys.
  dto->AdditionalParams = std::vector<std::shared_ptr<LiveEventItemAdditionalParamDTO>>{
      Param("z", "1"), Param("", "skipped"), Param(std::nullopt, "skipped"), nullptr, Param("empty", ""),
      Param("none", std::nullopt), Param("a", "2")};
  LiveEventItem item(dto);
  std::vector<std::pair<std::string, Nullable<std::string>>> params(item.EventParams.begin(), item.EventParams.end());
  EXPECT_EQ(params, (std::vector<std::pair<std::string, Nullable<std::string>>>{
                        {"z", "1"}, {"empty", ""}, {"none", std::nullopt}, {"a", "2"}}));
}

TEST(LiveEventCollectionTest, GetLiveEventsFollowsTheIds) {
  LiveEventCollection collection(LiveEventCollection::RecordList{Event("a", "t"), Event("b", "t"), Event("c", "u")});
  // The result follows the order of the requested ids, so c comes before a although the collection
  // holds them the other way round. Unknown and absent ids are skipped without leaving a gap.
  EXPECT_EQ(Ids(collection.GetLiveEvents(std::vector<Nullable<std::string>>{"c", "missing", std::nullopt, "a"})),
            (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(collection.GetLiveEvents(std::nullopt).empty());
}

TEST(LiveEventCollectionTest, UpdatedLiveEventsSkipOnlyMatchingSignatures) {
  LiveEventCollection collection(
      LiveEventCollection::RecordList{Event("a", "quest"), Event("b", "sale"), Event("c", "quest")});
  // The server side of the exchange fills signatures; this program never does.
  auto mutableItem = [&](const char* id) { return *collection.Events().Find(id); };
  // Items are shared pointers, so a signature written here is what GetUpdatedLiveEvents later
  // compares. Event a gets a real one, b an empty one, and c is left untouched.
  mutableItem("a")->Signature = "h1";
  mutableItem("b")->Signature = "";
  using Hashes = OrderedMap<std::string, Nullable<std::string>>;
  struct Case {
    const char* name;
    Nullable<Hashes> hashes;
    std::vector<std::string> expected;
  };
  // Hashes are keyed by event type but compared with each item's own signature. With quest set to
  // h1, a matches and is skipped, while c has the same type and is still returned. An empty hash
  // for sale equals the empty signature of b, yet does not count as a match.
  const std::vector<Case> cases = {
      {"no hashes", std::nullopt, {"a", "b", "c"}},
      {"matching hash skips", Hashes{{"quest", "h1"}}, {"b", "c"}},
      {"other hash keeps", Hashes{{"quest", "h2"}}, {"a", "b", "c"}},
      {"empty hash never matches", Hashes{{"sale", ""}}, {"a", "b", "c"}},
      {"none hash never matches", Hashes{{"sale", std::nullopt}}, {"a", "b", "c"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ids(collection.GetUpdatedLiveEvents(c.hashes, 0)), c.expected) << c.name;
}

TEST(LiveEventItemTest, IsLiveOverHalfOpenSpan) {
  constexpr int64_t B = 1'000'000, E = 2'000'000;
  struct Case {
    const char* name;
    int64_t now;
    bool removed;
    bool live;
  };
  // The begin second belongs to the span and the end second does not: 1,000,000 and 1,999,999 are
  // live, 999,999 and 2,000,000 are not. Removal overrides a time inside the span.
  for (const auto& c : std::vector<Case>{{"before begin", B - 1, false, false},
                                         {"at begin", B, false, true},
                                         {"last second", E - 1, false, true},
                                         {"at end", E, false, false},
                                         {"removed", B + 1, true, false}}) {
    auto dto = Event("a", "quest", c.removed);
    dto->BeginTime = B;
    dto->EndTime = E;
    dto->WarmupTime = E + 5;  // plays no part
    LiveEventItem item(dto);
    EXPECT_EQ(item.IsLive(c.now, "UTC"), c.live) << c.name;
    // The time passed here lies at least 20,000,000 seconds on, far past the end, so this answer
    // depends on the removed flag alone.
    EXPECT_EQ(item.IsEffectiveLive(c.now + 10 * E, "UTC"), !c.removed) << c.name;
  }
  EXPECT_FALSE(LiveEventItem(nullptr).IsLive(B, "UTC"));
}

TEST(LiveEventItemTest, ZoneOfTheWindowsFollowsEnableLocalTime) {
  // 10:30 UTC is 18:30 in Shanghai; the window is 10:00 to 11:00.
  const int64_t now = Unix(date::sys_days{date::year{2024} / 1 / 3} + 10h + 30min);
  struct Case {
    const char* name;
    bool local;
    const char* zone;
    bool active;
  };
  // The same instant is inside the window when read as UTC and outside it when read as 18:30 local
  // time. The zone id counts only when local time is enabled, and an id that cannot be resolved
  // falls back to UTC instead of failing.
  for (const auto& c : std::vector<Case>{{"UTC whatever the id", false, "Asia/Shanghai", true},
                                         {"local zone", true, "Asia/Shanghai", false},
                                         {"unknown id reads UTC", true, "Mars/Olympus", true}}) {
    auto dto = Event("a", "quest");
    dto->BeginTime = 0;
    // The span from 0 to twice the current time keeps the event itself live, so the result depends
    // on the window alone.
    dto->EndTime = now * 2;
    dto->EnableLocalTime = c.local;
    dto->Activities->push_back(Window(ActivityDTO::Daily, "10:00", "11:00"));
    LiveEventItem item(dto);
    EXPECT_EQ(item.IsActive(now, c.zone), c.active) << c.name;
    int64_t start = -1, end = -1;
    EXPECT_EQ(item.GetCurrentActivityDuration(now, start, end, c.zone), c.active) << c.name;
    if (c.active) {
      // At 10:30 the window opened 30 minutes ago and closes in 30 minutes, which gives 10:00 and
      // 11:00 of the same day as Unix times.
      EXPECT_EQ(start, now - 30 * 60) << c.name;
      EXPECT_EQ(end, now + 30 * 60) << c.name;
    }
  }
}

TEST(LiveEventItemTest, WindowsOfAnEndedEvent) {
  // Weekly window Monday 09:00 to Friday 17:00; Wednesday 2024-01-03 12:00 UTC is inside it.
  const auto wednesday = date::sys_days{date::year{2024} / 1 / 3};
  const int64_t now = Unix(wednesday + 12h);
  auto dto = Event("a", "quest");
  dto->Activities->push_back(Window(ActivityDTO::Weekly, "09:00", "17:00", 1, 5));
  int64_t start = -1, end = -1;

  dto->BeginTime = 0;
  // The end is exclusive, so one second past the current time is the smallest value that keeps the
  // event live.
  dto->EndTime = now + 1;
  LiveEventItem live(dto);
  EXPECT_TRUE(live.IsActive(now, "UTC"));
  ASSERT_TRUE(live.GetCurrentActivityDuration(now, start, end, "UTC"));
  // The window began on Monday 1 January and ends on Friday 5 January, so both bounds lie on other
  // days than the Wednesday asked about.
  EXPECT_EQ(start, Unix(date::sys_days{date::year{2024} / 1 / 1} + 9h));
  EXPECT_EQ(end, Unix(date::sys_days{date::year{2024} / 1 / 5} + 17h));

  // Ended by Saturday; the next window comes from the schedule alone.
  const int64_t saturday = Unix(wednesday + date::days{3} + 12h);
  // Setting the end to the very second asked about ends the event. The record is shared with the
  // item named live, which is no longer used from here on.
  dto->EndTime = saturday;
  LiveEventItem ended(dto);
  EXPECT_FALSE(ended.IsActive(saturday, "UTC"));
  EXPECT_FALSE(ended.GetCurrentActivityDuration(saturday, start, end, "UTC"));
  // A failed query writes zeros over the bounds that the successful one left, so callers cannot
  // pick up stale times.
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  ASSERT_TRUE(ended.GetNextActivityDuration(saturday, start, end, "UTC"));
  // From Saturday 6 January the next opening is Monday the 8th, although the event has ended: this
  // query does not look at the event's span.
  EXPECT_EQ(start, Unix(date::sys_days{date::year{2024} / 1 / 8} + 9h));
  EXPECT_EQ(end, Unix(date::sys_days{date::year{2024} / 1 / 12} + 17h));

  dto->Activities = std::nullopt;
  // The bounds are set back to -1 so that the zeros below prove a write by the failing call.
  start = end = -1;
  EXPECT_FALSE(LiveEventItem(dto).GetNextActivityDuration(now, start, end, "UTC"));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  // This makes the list present but empty, which must give the same answer as no list.
  dto->Activities.emplace();
  EXPECT_FALSE(LiveEventItem(dto).GetNextActivityDuration(now, start, end, "UTC"));
  EXPECT_FALSE(LiveEventItem(nullptr).GetNextActivityDuration(now, start, end, "UTC"));
}

TEST(LiveEventItemTest, ViewsCopyTheLists) {
  auto dto = Event("a", "quest");
  dto->Tags = std::vector<Nullable<std::string>>{"x"};
  dto->Activities->push_back(Window(ActivityDTO::Always, "", ""));
  LiveEventItem item(dto);
  auto tags = item.Tags();
  // The view is a copy, so adding to it must leave the record with one tag. The sizes are checked
  // on the record and again through a new view.
  tags->push_back("y");
  auto activities = item.Activities();
  activities->clear();
  EXPECT_EQ(dto->Tags->size(), 1u);
  EXPECT_EQ(dto->Activities->size(), 1u);
  EXPECT_EQ(item.Tags()->size(), 1u);
  // The change is made after the item was built: views read the record at each call, and an absent
  // list stays absent instead of turning into an empty one.
  dto->Tags = std::nullopt;
  EXPECT_FALSE(item.Tags().has_value());

  // An item over a null record is allowed. It is invalid, and its views give none or zero in place
  // of a crash.
  LiveEventItem empty(nullptr);
  EXPECT_FALSE(empty.IsValid());
  EXPECT_FALSE(empty.EventId().has_value());
  EXPECT_FALSE(empty.Activities().has_value());
  EXPECT_EQ(empty.EndTimestamp(), 0);
  EXPECT_EQ(empty.ToString(), "InternalData is null");
}

TEST(LiveEventItemTest, ToStringIsTheRecordText) {
  SerializableDataLibrary::CreateInsance();
  auto dto = Event("a", "quest");
  // A new record starts with an empty activity list; setting it to none keeps the list out of the
  // expected text. Texts and numbers that were not set still appear, as "" and 0.
  dto->Activities = std::nullopt;
  EXPECT_EQ(LiveEventItem(dto).ToString(),
            R"({"event_id":"a","event_name":"","event_type":"quest","warmup_time":0,"is_removed":false,)"
            R"("tag_category":"","begin_time":0,"end_time":0,"enable_local_time":false})");
}
