// Activity schedules against the system's tzdata. Expected instants are
// computed independently through the C library (timegm, localtime_r, mktime
// under TZ), never through the date library the schedules use.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/schedule/EventActivity.h"

using namespace Kestrix::BaseGame;

namespace {

// A clock reading without a zone, with month and day counted from 1. It becomes an instant only
// through OracleUnix, and the seconds default to 0 so that most cases can leave them out.
struct Wall {
  int y, mo, d, h, mi, s = 0;
};

// Sets TZ for the C library and puts the old value back.
class ZoneScope {
 public:
  // TZ belongs to the whole process, so two scopes must not be alive on different threads at once.
  explicit ZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (old) old_ = old;
    setenv("TZ", zone, 1);
    // localtime_r is not required to read TZ again by itself, so the change needs this call, here
    // and in the destructor.
    tzset();
  }
  ~ZoneScope() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Stays empty when TZ was not set at all, and the destructor then removes the variable instead
  // of setting it to something.
  std::optional<std::string> old_;
};

// struct tm counts years from 1900 and months from 0, so March 2023 becomes 123 and 2. The
// daylight flag is left at 0, which timegm does not need but mktime does care about.
tm ToTm(const Wall& w) {
  tm t{};
  t.tm_year = w.y - 1900;
  t.tm_mon = w.mo - 1;
  t.tm_mday = w.d;
  t.tm_hour = w.h;
  t.tm_min = w.mi;
  t.tm_sec = w.s;
  return t;
}

// Tells whether a broken-down time reads exactly as w. OracleUnix uses it to reject candidate
// instants at which the zone's clocks show something else. Weekday, daylight flag and offset are
// not compared.
bool Shows(const tm& t, const Wall& w) {
  return t.tm_year == w.y - 1900 && t.tm_mon == w.mo - 1 && t.tm_mday == w.d && t.tm_hour == w.h &&
         t.tm_min == w.mi && t.tm_sec == w.s;
}

// Unix seconds of a wall-clock time in a zone. The candidate offsets are
// those in force a day before and a day after; an overlap takes the earlier
// instant, a gap is read with the offset in force before it.
int64_t OracleUnix(const std::string& zone, const Wall& w) {
  tm t = ToTm(w);
  // Reads the wall time as if it were UTC, which gives a base to subtract a zone offset from. For
  // 23:00 in Shanghai this is 23:00 UTC, and taking off the 8 hours gives the true 15:00 UTC.
  const time_t asUtc = timegm(&t);
  if (zone == "UTC") return asUtc;
  ZoneScope scope(zone.c_str());
  auto offsetAt = [](time_t at) {
    tm local{};
    localtime_r(&at, &local);
    // Seconds east of UTC, so it is negative for New York.
    return local.tm_gmtoff;
  };
  // A day is more than any zone's offset, so a clock change around w falls between the two samples
  // and shows up as two different offsets.
  const long before = offsetAt(asUtc - 86400);
  const long after = offsetAt(asUtc + 86400);
  std::optional<time_t> earliest;
  int valid = 0;
  // Tries both offsets and keeps those whose instant really shows w. For 2021-11-07 01:30 in New
  // York, -4 and -5 hours give 05:30 and 06:30 UTC. Both show 01:30, so the earlier one is
  // returned.
  for (long offset : {before, after}) {
    time_t candidate = asUtc - offset;
    tm local{};
    localtime_r(&candidate, &local);
    if (!Shows(local, w)) continue;
    // Away from a clock change both offsets are equal and yield the same candidate. It must count
    // once, or valid would be 2 and the mktime check below would be skipped for ordinary times.
    if (!earliest || candidate != *earliest) ++valid;
    if (!earliest || candidate < *earliest) earliest = candidate;
  }
  // No instant shows w, so it lies in a gap. 2021-03-14 02:30 in New York, read with -5 hours, is
  // 07:30 UTC, which the clocks there show as 03:30.
  if (!earliest) return asUtc - before;
  // mktime may pick either pass of a repeated hour, so it can confirm the result only where a
  // single instant fits.
  if (valid == 1) {
    tm probe = ToTm(w);
    // -1 makes mktime work out daylight saving from TZ. The 0 left by ToTm would claim standard
    // time and move summer readings by the daylight shift.
    probe.tm_isdst = -1;
    EXPECT_EQ(mktime(&probe), *earliest) << zone << " " << w.y << "-" << w.mo << "-" << w.d;
  }
  return *earliest;
}

// Builds one schedule entry for the factories below. A null start or end leaves that member as
// constructed, which lets tests tell a missing time from an empty text.
std::shared_ptr<ActivityDTO> Activity(int type, const char* start, const char* end, int startDay = 0,
                                      int endDay = 0) {
  auto a = std::make_shared<ActivityDTO>();
  a->ActivityType = static_cast<uint8_t>(type);
  if (start) a->StartTime = start;
  if (end) a->EndTime = end;
  a->StartDay = startDay;
  a->EndDay = endDay;
  return a;
}
auto Daily(const char* s, const char* e) { return Activity(ActivityDTO::Daily, s, e); }
// Days run from 1 for Monday to 7 for Sunday: days 6 to 7, asked on Wednesday 2023-03-01, are
// expected to give Saturday the 4th to Sunday the 5th.
auto Weekly(int sd, int ed, const char* s, const char* e) { return Activity(ActivityDTO::Weekly, s, e, sd, ed); }
// Days of the month. A next window whose end day does not exist is expected to stop on the month's
// last day, so 25 to 31 ends on the 28th in February 2023 and on the 29th in 2024.
auto Monthly(int sd, int ed, const char* s, const char* e) { return Activity(ActivityDTO::Monthly, s, e, sd, ed); }
// Start and end carry full dates. The cases write them with dashes or slashes, with a space or a T
// before the time, and as a date alone.
auto Custom(const char* s, const char* e) { return Activity(ActivityDTO::Custom, s, e); }
auto Always() { return Activity(ActivityDTO::Always, nullptr, nullptr); }
// Gives a type number real times. At noon a window from 10:00 to 11:00 would be closed, so the
// case that expects an open schedule shows that an unknown type's times are not applied.
auto OfType(int type) { return Activity(type, "10:00", "11:00"); }

// Expected start and end as wall times, turned into instants by the test in the same zone as the
// case's now.
struct Window {
  Wall start, end;
};

// One schedule asked at one instant. An empty current or next means that the matching query
// returns false and sets both its outputs to 0. A case can be active without a current window, as
// with an always-open entry or no activities at all.
struct Case {
  const char* name;
  std::vector<std::shared_ptr<ActivityDTO>> activities;
  Wall now;
  bool active;
  std::optional<Window> current;
  std::optional<Window> next;
  // Zone handed in, and whether the record reads windows in it.
  const char* zone = "UTC";
  bool localTime = false;
  std::optional<Wall> spanBegin = std::nullopt;
  std::optional<Wall> spanEnd = std::nullopt;
  // Added to now, to name the second pass of a repeated hour.
  int64_t nowShift = 0;
};

// The order of activities within a case is part of what is tested. A weekly entry placed after a
// daily one replaces its next window even when the daily one is sooner, a custom entry ends the
// search for a next window, and an always-open entry in first place leaves no window to report.
const std::vector<Case>& Cases() {
  // End times differ by type. A daily window from 10:00 to 12:00 is closed at 12:00 sharp, while
  // weekly, monthly and custom windows are still open at their exact end and closed seconds later.
  // Seconds in daily times are dropped, so 23:30:15 is expected to start at 23:30.
  static const std::vector<Case> cases = {
      {"no activities", {}, {2023, 3, 1, 12, 0}, true, std::nullopt, std::nullopt},
      {"daily across midnight, before midnight",
       {Daily("22:00", "02:00")},
       {2023, 3, 1, 23, 0},
       true,
       Window{{2023, 3, 1, 22, 0}, {2023, 3, 2, 2, 0}},
       Window{{2023, 3, 2, 22, 0}, {2023, 3, 3, 2, 0}}},
      {"daily across midnight, after midnight uses yesterday's start",
       {Daily("22:00", "02:00")},
       {2023, 3, 2, 1, 0},
       true,
       Window{{2023, 3, 1, 22, 0}, {2023, 3, 2, 2, 0}},
       Window{{2023, 3, 2, 22, 0}, {2023, 3, 3, 2, 0}}},
      {"daily across midnight, closed at 03:00",
       {Daily("22:00", "02:00")},
       {2023, 3, 2, 3, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 2, 22, 0}, {2023, 3, 3, 2, 0}}},
      {"daily across a month and year end",
       {Daily("23:30:15", "00:45")},
       {2023, 12, 31, 23, 50},
       true,
       Window{{2023, 12, 31, 23, 30}, {2024, 1, 1, 0, 45}},
       Window{{2024, 1, 1, 23, 30}, {2024, 1, 2, 0, 45}}},
      {"daily open at its start",
       {Daily("10:00", "12:00")},
       {2023, 3, 1, 10, 0},
       true,
       Window{{2023, 3, 1, 10, 0}, {2023, 3, 1, 12, 0}},
       Window{{2023, 3, 2, 10, 0}, {2023, 3, 2, 12, 0}}},
      {"daily closed exactly at its end",
       {Daily("10:00", "12:00")},
       {2023, 3, 1, 12, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 2, 10, 0}, {2023, 3, 2, 12, 0}}},
      {"daily current window clamped to the span's begin",
       {Daily("22:00", "02:00")},
       {2023, 3, 2, 1, 0},
       true,
       Window{{2023, 3, 1, 23, 30}, {2023, 3, 2, 2, 0}},
       Window{{2023, 3, 2, 22, 0}, {2023, 3, 3, 2, 0}},
       "UTC",
       false,
       Wall{2023, 3, 1, 23, 30}},
      {"daily next window clamped to the span's end",
       {Daily("22:00", "02:00")},
       {2023, 3, 1, 21, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 1, 22, 0}, {2023, 3, 1, 23, 0}},
       "UTC",
       false,
       std::nullopt,
       Wall{2023, 3, 1, 23, 0}},
      {"daily next window after the span's end collapses onto it",
       {Daily("22:00", "02:00")},
       {2023, 3, 1, 19, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 1, 20, 0}, {2023, 3, 1, 20, 0}},
       "UTC",
       false,
       std::nullopt,
       Wall{2023, 3, 1, 20, 0}},
      {"the earliest daily start is the next window",
       {Daily("20:00", "21:00"), Daily("08:00", "09:00"), Daily("13:00", "14:00")},
       {2023, 3, 1, 12, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 1, 13, 0}, {2023, 3, 1, 14, 0}}},
      {"a weekly entry replaces an earlier daily next window",
       {Daily("13:00", "14:00"), Weekly(6, 7, "09:00", "18:00")},
       {2023, 3, 1, 12, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 4, 9, 0}, {2023, 3, 5, 18, 0}}},
      // 2023-03-01 is a Wednesday.
      {"weekly Monday to Friday asked on a Wednesday",
       {Weekly(1, 5, "09:00", "18:00")},
       {2023, 3, 1, 12, 0},
       true,
       Window{{2023, 2, 27, 9, 0}, {2023, 3, 3, 18, 0}},
       Window{{2023, 3, 6, 9, 0}, {2023, 3, 10, 18, 0}}},
      {"weekly Monday to Friday asked on a Saturday",
       {Weekly(1, 5, "09:00", "18:00")},
       {2023, 3, 4, 12, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 6, 9, 0}, {2023, 3, 10, 18, 0}}},
      {"weekly still open exactly at its end time",
       {Weekly(1, 5, "09:00", "18:00")},
       {2023, 3, 3, 18, 0},
       true,
       Window{{2023, 2, 27, 9, 0}, {2023, 3, 3, 18, 0}},
       Window{{2023, 3, 6, 9, 0}, {2023, 3, 10, 18, 0}}},
      {"weekly closed after its end minute",
       {Weekly(1, 5, "09:00", "18:00")},
       {2023, 3, 3, 18, 0, 30},
       false,
       std::nullopt,
       Window{{2023, 3, 6, 9, 0}, {2023, 3, 10, 18, 0}}},
      {"weekly closed before its start on the start day opens later that day",
       {Weekly(1, 5, "09:00", "18:00")},
       {2023, 2, 27, 8, 59},
       false,
       std::nullopt,
       Window{{2023, 2, 27, 9, 0}, {2023, 3, 3, 18, 0}}},
      {"weekly open from its start time on the start day",
       {Weekly(1, 5, "09:00", "18:00")},
       {2023, 2, 27, 9, 0},
       true,
       Window{{2023, 2, 27, 9, 0}, {2023, 3, 3, 18, 0}},
       Window{{2023, 3, 6, 9, 0}, {2023, 3, 10, 18, 0}}},
      {"weekly window later this week",
       {Weekly(4, 6, "09:00", "18:00")},
       {2023, 2, 27, 10, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 2, 9, 0}, {2023, 3, 4, 18, 0}}},
      {"weekly same-day window ending before it starts never opens",
       {Weekly(3, 3, "10:00", "09:00")},
       {2023, 3, 1, 9, 30},
       false,
       std::nullopt,
       std::nullopt},
      {"weekly next window across a clock change",
       {Weekly(1, 5, "09:00", "18:00")},
       {2021, 3, 24, 12, 0},
       true,
       Window{{2021, 3, 22, 9, 0}, {2021, 3, 26, 18, 0}},
       Window{{2021, 3, 29, 9, 0}, {2021, 4, 2, 18, 0}},
       "Europe/Berlin",
       true},
      {"monthly window late in a short February",
       {Monthly(25, 31, "00:00", "23:59")},
       {2023, 2, 10, 12, 0},
       false,
       std::nullopt,
       Window{{2023, 2, 25, 0, 0}, {2023, 2, 28, 23, 59}}},
      {"monthly window open on the last day of a 30-day month",
       {Monthly(25, 31, "10:00", "20:00")},
       {2023, 4, 30, 23, 0},
       true,
       Window{{2023, 4, 25, 10, 0}, {2023, 5, 1, 20, 0}},
       Window{{2023, 5, 25, 10, 0}, {2023, 5, 31, 20, 0}}},
      {"monthly next window from the 31st ends on February's last day",
       {Monthly(25, 31, "10:00", "20:00")},
       {2023, 1, 31, 21, 0},
       false,
       std::nullopt,
       Window{{2023, 2, 25, 10, 0}, {2023, 2, 28, 20, 0}}},
      {"monthly next window in a leap February",
       {Monthly(25, 31, "10:00", "20:00")},
       {2024, 1, 31, 21, 0},
       false,
       std::nullopt,
       Window{{2024, 2, 25, 10, 0}, {2024, 2, 29, 20, 0}}},
      {"monthly window already past this month",
       {Monthly(5, 10, "08:00", "09:00")},
       {2023, 1, 20, 12, 0},
       false,
       std::nullopt,
       Window{{2023, 2, 5, 8, 0}, {2023, 2, 10, 9, 0}}},
      {"monthly window before its start on the start day opens later that day",
       {Monthly(5, 10, "08:00", "09:00")},
       {2023, 1, 5, 7, 0},
       false,
       std::nullopt,
       Window{{2023, 1, 5, 8, 0}, {2023, 1, 10, 9, 0}}},
      {"monthly one-day window past its start",
       {Monthly(5, 5, "08:00", "09:00")},
       {2023, 1, 5, 8, 30},
       true,
       Window{{2023, 1, 5, 8, 0}, {2023, 1, 5, 9, 0}},
       Window{{2023, 2, 5, 8, 0}, {2023, 2, 5, 9, 0}}},
      {"monthly window still open at its end time",
       {Monthly(5, 10, "08:00", "09:00")},
       {2023, 1, 10, 9, 0},
       true,
       Window{{2023, 1, 5, 8, 0}, {2023, 1, 10, 9, 0}},
       Window{{2023, 2, 5, 8, 0}, {2023, 2, 10, 9, 0}}},
      {"monthly start day 28 has no next window",
       {Monthly(28, 31, "08:00", "09:00")},
       {2023, 1, 28, 12, 0},
       true,
       Window{{2023, 1, 28, 8, 0}, {2023, 1, 31, 9, 0}},
       std::nullopt},
      {"always first",
       {Always(), Daily("10:00", "11:00")},
       {2023, 3, 1, 12, 0},
       true,
       std::nullopt,
       std::nullopt},
      {"an unknown type alone is open", {OfType(9)}, {2023, 3, 1, 12, 0}, true, std::nullopt, std::nullopt},
      {"an unknown type after a closed daily window is skipped",
       {Daily("10:00", "11:00"), OfType(9)},
       {2023, 3, 1, 12, 0},
       false,
       std::nullopt,
       Window{{2023, 3, 2, 10, 0}, {2023, 3, 2, 11, 0}}},
      {"custom window, inclusive at its end",
       {Custom("2023-05-01 10:00:00", "2023-05-03T18:00")},
       {2023, 5, 3, 18, 0},
       true,
       Window{{2023, 5, 1, 10, 0}, {2023, 5, 3, 18, 0}},
       std::nullopt},
      {"custom window closed after its end",
       {Custom("2023/05/01 10:00", "2023/05/03 18:00")},
       {2023, 5, 3, 18, 0, 1},
       false,
       std::nullopt,
       std::nullopt},
      {"a custom entry ends the next-window search",
       {Daily("10:00", "11:00"), Custom("2023-05-01", "2023-05-02")},
       {2023, 3, 1, 12, 0},
       false,
       std::nullopt,
       std::nullopt},
      {"daily in the player's zone",
       {Daily("22:00", "02:00")},
       {2023, 3, 1, 23, 0},
       true,
       Window{{2023, 3, 1, 22, 0}, {2023, 3, 2, 2, 0}},
       Window{{2023, 3, 2, 22, 0}, {2023, 3, 3, 2, 0}},
       "Asia/Shanghai",
       true},
      {"an unknown zone reads as UTC",
       {Daily("22:00", "02:00")},
       {2023, 3, 1, 23, 0},
       true,
       Window{{2023, 3, 1, 22, 0}, {2023, 3, 2, 2, 0}},
       Window{{2023, 3, 2, 22, 0}, {2023, 3, 3, 2, 0}},
       "Nowhere/Atlantis",
       true},
      // 2021-03-14 02:00 to 03:00 does not exist in New York.
      {"daily next window starting inside a spring-forward gap",
       {Daily("02:30", "04:00")},
       {2021, 3, 13, 12, 0},
       false,
       std::nullopt,
       Window{{2021, 3, 14, 2, 30}, {2021, 3, 14, 4, 0}},
       "America/New_York",
       true},
      {"daily current window starting inside a spring-forward gap",
       {Daily("02:30", "04:00")},
       {2021, 3, 14, 3, 45},
       true,
       Window{{2021, 3, 14, 2, 30}, {2021, 3, 14, 4, 0}},
       Window{{2021, 3, 15, 2, 30}, {2021, 3, 15, 4, 0}},
       "America/New_York",
       true},
      // 2021-11-07 01:00 to 02:00 happens twice in New York.
      {"daily next window starting in a repeated hour takes the first pass",
       {Daily("01:30", "03:00")},
       {2021, 11, 6, 12, 0},
       false,
       std::nullopt,
       Window{{2021, 11, 7, 1, 30}, {2021, 11, 7, 3, 0}},
       "America/New_York",
       true},
      {"daily window asked in the second pass of a repeated hour",
       {Daily("01:30", "03:00")},
       {2021, 11, 7, 1, 45},
       true,
       Window{{2021, 11, 7, 1, 30}, {2021, 11, 7, 3, 0}},
       Window{{2021, 11, 8, 1, 30}, {2021, 11, 8, 3, 0}},
       "America/New_York",
       true,
       std::nullopt,
       std::nullopt,
       3600},
      // Lord Howe moves its clocks by half an hour: 02:00 becomes 02:30.
      {"a half-hour gap moves the start on by half an hour",
       {Daily("02:10", "03:00")},
       {2021, 10, 2, 12, 0},
       false,
       std::nullopt,
       Window{{2021, 10, 3, 2, 10}, {2021, 10, 3, 3, 0}},
       "Australia/Lord_Howe",
       true},
  };
  return cases;
}

TEST(EventActivity, SchedulesAgreeWithTheCLibrary) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Expected times must be converted in the zone the schedule really uses, which is UTC when
    // local time is off or the zone name is unknown. The schedule itself still receives c.zone, so
    // its fallback is put to the test.
    const std::string zone = c.localTime && std::string(c.zone) != "Nowhere/Atlantis" ? c.zone : "UTC";
    EventActivity schedule;
    schedule.EnableLocalTime = c.localTime;
    // Without a span in the case, the bounds are 0 and a value far beyond the table's dates, so no
    // window is clamped.
    schedule.BeginTime = c.spanBegin ? OracleUnix(zone, *c.spanBegin) : 0;
    schedule.EndTime = c.spanEnd ? OracleUnix(zone, *c.spanEnd) : 4102444800;
    schedule.Activities = c.activities;
    // The oracle returns the first pass of a repeated hour. For 01:45 on 2021-11-07 in New York
    // that is 05:45 UTC, and a shift of 3600 gives 06:45 UTC, when the clocks show 01:45 again.
    const int64_t now = OracleUnix(zone, c.now) + c.nowShift;

    EXPECT_EQ(schedule.IsActive(now, c.zone), c.active);

    // Starting at -1 shows that the query writes both outputs even when it returns false, since 0
    // is expected then.
    int64_t start = -1, end = -1;
    EXPECT_EQ(schedule.GetCurrentActivityDuration(now, start, end, c.zone), c.current.has_value());
    EXPECT_EQ(start, c.current ? OracleUnix(zone, c.current->start) : 0);
    EXPECT_EQ(end, c.current ? OracleUnix(zone, c.current->end) : 0);

    // Reset so that values left by the previous query cannot satisfy the checks below.
    start = end = -1;
    EXPECT_EQ(schedule.GetNextActivityDuration(now, start, end, c.zone), c.next.has_value());
    EXPECT_EQ(start, c.next ? OracleUnix(zone, c.next->start) : 0);
    EXPECT_EQ(end, c.next ? OracleUnix(zone, c.next->end) : 0);
  }
}

TEST(EventActivity, LocalTimeOffReadsWindowsInUtc) {
  EventActivity schedule;
  schedule.EndTime = 4102444800;
  schedule.Activities = std::vector<std::shared_ptr<ActivityDTO>>{Daily("22:00", "02:00")};
  // 23:00 in Shanghai is 15:00 UTC.
  const int64_t now = OracleUnix("Asia/Shanghai", {2023, 3, 1, 23, 0});
  // A window from 22:00 to 02:00 read in UTC does not contain 15:00. With local time switched on,
  // the same instant reads 23:00 and falls inside.
  EXPECT_FALSE(schedule.IsActive(now, "Asia/Shanghai"));
  schedule.EnableLocalTime = true;
  EXPECT_TRUE(schedule.IsActive(now, "Asia/Shanghai"));
}

// Calls the static weekly check directly, so the overall span and the local-time switch play no
// part. A day of 0 or 8, a range running backwards from 5 to 1, and an empty or missing time all
// give false instead of an exception. Days 4 to 5 are valid but leave out Wednesday.
TEST(EventActivity, PeriodTestsRefuseInvalidDayRanges) {
  struct Case {
    int startDay, endDay;
    const char* start;
    const char* end;
    bool weeklyActive;
  };
  // Asked on Wednesday 2023-03-01 at noon.
  const Case cases[] = {
      {1, 5, "09:00", "18:00", true}, {0, 5, "09:00", "18:00", false}, {1, 8, "09:00", "18:00", false},
      {5, 1, "09:00", "18:00", false}, {4, 5, "09:00", "18:00", false}, {3, 3, "12:00", "12:00", true},
      {1, 5, "", "18:00", false},     {1, 5, "09:00", nullptr, false},
  };
  // The zone is null here, and the cases rely on the result staying at noon UTC: the window from
  // 12:00 to 12:00 on day 3 is open only in that minute, as both of its ends count.
  const auto now = EventActivity::ConvertUnixTimestampToLocalDateTime(OracleUnix("UTC", {2023, 3, 1, 12, 0}), nullptr);
  for (const Case& c : cases) {
    auto a = Weekly(c.startDay, c.endDay, c.start, c.end);
    EXPECT_EQ(EventActivity::IsWeeklyActive(*a, now), c.weeklyActive) << a->ToString();
  }
}

TEST(EventActivity, TimeTexts) {
  // Asks at exactly 09:05:00, so if the seconds of a start such as 09:05:59 were kept, the window
  // would still be closed and the check would fail.
  const auto at = [](const char* start, const char* end) {
    EventActivity schedule;
    schedule.EndTime = 4102444800;
    schedule.Activities = std::vector<std::shared_ptr<ActivityDTO>>{Daily(start, end)};
    return schedule.IsActive(OracleUnix("UTC", {2023, 3, 1, 9, 5}), "UTC");
  };
  // Seconds, fractions and a day part are dropped: only hours and minutes count.
  for (const char* accepted : {"9:05", "09:05:59", "09:05:00.5", "1.09:05", " 09:05 "})
    EXPECT_TRUE(at(accepted, "10:00")) << accepted;
  // Hours stop at 23 and minutes at 59. Seconds are validated although their value is dropped,
  // which is why 10:00:60 throws.
  for (const char* refused : {"24:00", "10:60", "10", "ab", "10:00x", "-1:00", "10:00:60"})
    EXPECT_THROW(at(refused, "11:00"), std::invalid_argument) << refused;

  EventActivity custom;
  // 30 February and month 13 have to be refused, not rolled over into a later date. The error is
  // expected from IsActive, not from assigning the entries.
  custom.Activities = std::vector<std::shared_ptr<ActivityDTO>>{Custom("2023-02-30 10:00", "2023-03-01")};
  EXPECT_THROW(custom.IsActive(0, "UTC"), std::invalid_argument);
  custom.Activities = std::vector<std::shared_ptr<ActivityDTO>>{Custom("2023-13-01", "2023-03-01")};
  EXPECT_THROW(custom.IsActive(0, "UTC"), std::invalid_argument);
}

TEST(EventActivity, CapIntoTheOverallSpan) {
  EventActivity schedule;
  schedule.BeginTime = 100;
  schedule.EndTime = 200;
  // Values outside the span move to the nearer bound, and the bounds map to themselves. The same
  // effect shows in the case table, where a window wholly after the span's end shrinks to zero
  // length on it.
  const std::pair<int64_t, int64_t> cases[] = {{50, 100}, {100, 100}, {150, 150}, {200, 200}, {250, 200}};
  for (const auto& [in, out] : cases) EXPECT_EQ(schedule.CapTime(in), out) << in;
  int64_t start = 10, end = 300;
  // Changes both arguments in place, turning 10 to 300 into 100 to 200.
  schedule.CapDuration(start, end);
  EXPECT_EQ(start, 100);
  EXPECT_EQ(end, 200);
}

TEST(EventActivity, TextForms) {
  auto a = Weekly(1, 5, "09:00", "18:00");
  // WeekDay is separate from the start and end days and appears after W: in the text.
  a->WeekDay = 3;
  EXPECT_EQ(a->ToString(), "Type:2 W:3 S:1 E:5 T:09:00-18:00");
  EventActivity schedule;
  // The always-open entry has neither time set, so its text ends in a bare dash, and its unset
  // days print as 0.
  schedule.Activities = std::vector<std::shared_ptr<ActivityDTO>>{a, Always()};
  EXPECT_EQ(schedule.ActivitiesToString(),
            "Activities Count:2\nType:2 W:3 S:1 E:5 T:09:00-18:00\nType:0 W:0 S:0 E:0 T:-");
}

}  // namespace
