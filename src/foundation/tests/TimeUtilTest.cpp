/*
 * Checks conversions between epoch seconds, UTC date-times and zone-local date-times, plus the
 * source of server time. Results are broken down into a plain Wall value so that they can be
 * compared with the C library's answer for the same instant. Local times are checked against
 * localtime_r with TZ switched to the zone under test, which changes state of the whole process
 * and so is undone by a guard object. Server time comes from a delegate installed on the shared
 * instance, and the last test removes it when done.
 */
#include "foundation/base/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Kestrix::BaseGame::TimeUtil;
using namespace std::chrono_literals;
using namespace date::literals;

namespace {

struct Wall {
  int year, month, day, hour, minute, second;
  bool operator==(const Wall&) const = default;
};

// Lets the test framework print a failing value as a date and time instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Wall& w) {
  return os << w.year << "-" << w.month << "-" << w.day << " " << w.hour << ":" << w.minute << ":" << w.second;
}

Wall FromLocal(date::local_seconds t) {
  // Rounding down keeps the remainder within 0 to 86399 even before the epoch. For t = -1 the day
  // is 1969-12-31 and the remainder 86399, which gives 23:59:59; truncation would give day 0 and a
  // negative time.
  auto day = date::floor<date::days>(t);
  date::year_month_day ymd{day};
  date::hh_mm_ss<std::chrono::seconds> hms{t - day};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
          int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count())};
}

// The C library's own reading of the system's tzdata.
class CLibraryZone {
 public:
  // Points the process at the given zone until destruction. TZ is global, so two of these must be
  // nested strictly, and other threads should not be reading the environment meanwhile.
  explicit CLibraryZone(const std::string& zone) {
    const char* old = std::getenv("TZ");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    if (old) m_saved = old;
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~CLibraryZone() {
    // An unset TZ and an empty one mean different things to the C library, so a variable that was
    // not there is removed rather than set to empty.
    if (m_saved) setenv("TZ", m_saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  Wall At(std::int64_t seconds) const {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // localtime_r is not required to reread TZ, which is why the constructor calls tzset
    // beforehand.
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }

 private:
  std::optional<std::string> m_saved;
};

// Turns a UTC calendar time into epoch seconds. timegm ignores TZ, so the result stays the same
// while a CLibraryZone is alive.
std::int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return timegm(&tm);
}

}  // namespace

TEST(TimeUtil, DateTimeToSecondsRoundsDown) {
  struct Case { const char* name; std::chrono::sys_time<std::chrono::milliseconds> time; std::int64_t seconds; };
  // The case before the epoch tells rounding down from truncation: 500 ms before zero must give
  // -1, not 0. The 999 ms case gives 0 either way.
  const Case cases[] = {
      {"epoch", date::sys_days{1970_y / 1 / 1}, 0},
      {"just before one second", date::sys_days{1970_y / 1 / 1} + 999ms, 0},
      {"half second before the epoch", date::sys_days{1969_y / 12 / 31} + 23h + 59min + 59s + 500ms, -1},
      {"leap day", date::sys_days{2024_y / 2 / 29} + 12h + 34min + 56s + 250ms, Utc(2024, 2, 29, 12, 34, 56)},
      {"year 1900", date::sys_days{1900_y / 3 / 1} + 1ms, Utc(1900, 3, 1, 0, 0, 0)},
      {"year 2100", date::sys_days{2100_y / 12 / 31} + 23h + 59min + 59s, Utc(2100, 12, 31, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeUtil::ConvertDateTimeToSeconds(c.time), c.seconds) << c.name;
    // A wall-clock reading counts as UTC.
    date::local_time<std::chrono::milliseconds> wall{c.time.time_since_epoch()};
    EXPECT_EQ(TimeUtil::ConvertDateTimeToSeconds(wall), c.seconds) << c.name;
  }
}

TEST(TimeUtil, SecondsToDateTimeIsUtc) {
  EXPECT_EQ(TimeUtil::ConvertSecondsToDateTime(0), date::sys_days{1970_y / 1 / 1});
  // The last value is larger than a signed 32-bit integer can hold, so narrowing on the way would
  // show up.
  for (std::int64_t s : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{951782400}, std::int64_t{1700000000},
                         std::int64_t{4102444799}}) {
    std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    gmtime_r(&t, &tm);
    Wall expected{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    auto dt = TimeUtil::ConvertSecondsToDateTime(s);
    // The UTC reading is relabelled as local time with the same count, so FromLocal can split it
    // without any zone shift.
    EXPECT_EQ(FromLocal(date::local_seconds{dt.time_since_epoch()}), expected) << s;
    EXPECT_EQ(TimeUtil::ConvertDateTimeToSeconds(dt), s);
    EXPECT_EQ(TimeUtil::ConvertUnixTimestampToInstant(s).time_since_epoch().count(), s);
  }
}

TEST(TimeUtil, IsSameDateComparesUtcDates) {
  struct Case { std::int64_t a, b; bool same; };
  // 86399 is the last second of day 0 and 86400 the first of day 1. The pair -1 and 0 needs a
  // division that rounds down, since truncation would put both on day 0.
  const Case cases[] = {
      {86399, 86400, false}, {0, 86399, true}, {-1, 0, false}, {-86400, -1, true},
      {Utc(2024, 3, 10, 0, 0, 0), Utc(2024, 3, 10, 23, 59, 59), true},
      {Utc(2024, 3, 10, 23, 59, 59), Utc(2024, 3, 11, 0, 0, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeUtil::IsSameDate(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(TimeUtil::IsSameDate(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

TEST(TimeUtil, LocalDateTimeExamples) {
  // Shanghai is eight hours ahead of UTC, so second 0 reads 08:00. A zone name that cannot be
  // found falls back to UTC instead of throwing.
  EXPECT_EQ(FromLocal(TimeUtil::ConvertUnixTimestampToLocalDateTime(0, "Asia/Shanghai")),
            (Wall{1970, 1, 1, 8, 0, 0}));
  EXPECT_EQ(FromLocal(TimeUtil::ConvertUnixTimestampToLocalDateTime(0, "Mars/Olympus_Mons")),
            (Wall{1970, 1, 1, 0, 0, 0}));
  EXPECT_EQ(TimeUtil::FindTimeZone("Mars/Olympus_Mons")->name(), "Etc/UTC");
  EXPECT_EQ(TimeUtil::FindTimeZone("../../../etc/passwd")->name(), "Etc/UTC");
  // The cast selects the overload that takes a zone pointer. A null zone reads as UTC, so 3600 is
  // 01:00.
  EXPECT_EQ(FromLocal(TimeUtil::ConvertUnixTimestampToLocalDateTime(3600, static_cast<const date::time_zone*>(nullptr))),
            (Wall{1970, 1, 1, 1, 0, 0}));
}

// Compared with the C library on the same tzdata, around the clock changes and
// over a sweep of the years the zone files spell out. The date library applies no
// rule beyond the last transition written in a file (2037 in Debian's), where the
// C library extends the file's closing rule.
TEST(TimeUtil, LocalDateTimeMatchesTheCLibrary) {
  std::vector<std::int64_t> times;
  // The step is a week plus 1 h 1 min 1 s. A plain week would hit the same weekday and clock time
  // throughout; the extra part moves the samples through the day.
  for (std::int64_t t = Utc(1970, 1, 1, 0, 0, 0); t < Utc(2037, 12, 31, 0, 0, 0); t += 7 * 86400 + 3661) times.push_back(t);
  // These are UTC instants. New York, for example, moves its clocks at 02:00 standard time, five
  // hours behind UTC, hence 07:00.
  const std::int64_t changes[] = {
      Utc(2024, 3, 10, 7, 0, 0), Utc(2024, 11, 3, 6, 0, 0),    // New York
      Utc(2024, 3, 31, 1, 0, 0), Utc(2024, 10, 27, 1, 0, 0),   // London
      Utc(2024, 4, 6, 15, 0, 0), Utc(2024, 10, 5, 15, 30, 0),  // Lord Howe, half-hour shift
      Utc(1991, 9, 14, 17, 0, 0), Utc(2037, 3, 8, 7, 0, 0),
  };
  // The offsets straddle each change: -1 and 0 on its two sides, 1799 and 1800 around a half-hour
  // shift, 3599 and 3600 around a full hour.
  for (std::int64_t c : changes)
    for (std::int64_t d : {-3601, -1, 0, 1, 1799, 1800, 3599, 3600, 7200}) times.push_back(c + d);

  const char* zones[] = {"Asia/Shanghai", "America/New_York", "Europe/London", "Australia/Lord_Howe",
                         "Mars/Olympus_Mons", ""};
  for (const char* zone : zones) {
    // Lives for one pass of the loop, so TZ is restored before the next zone is set.
    CLibraryZone oracle(zone);
    const date::time_zone* found = TimeUtil::FindTimeZone(zone);
    for (std::int64_t t : times) {
      Wall expected = oracle.At(t);
      // ASSERT ends the test at the first mismatch, which avoids a report for thousands of
      // instants in the same zone.
      ASSERT_EQ(FromLocal(TimeUtil::ConvertUnixTimestampToLocalDateTime(t, zone)), expected)
          << "zone '" << zone << "' at " << t;
      ASSERT_EQ(FromLocal(TimeUtil::ConvertUnixTimestampToLocalDateTime(t, found)), expected)
          << "zone '" << zone << "' at " << t;
    }
  }
}

namespace {
struct FixedServerTime : Kestrix::BaseGame::TimeUtilDelegate {
  std::int64_t ServerTime() override { return 1700000000; }
};
}  // namespace

TEST(TimeUtil, ServerTimeNeedsAnInstalledSource) {
  // Starts from a known state without a delegate. GetCurrentTime hands back a supplied value
  // without needing a source, so 123 works here, while an empty optional goes to the server time
  // and throws.
  TimeUtil::Instance().Init(nullptr);
  EXPECT_THROW(TimeUtil::ServerTime(), std::logic_error);
  EXPECT_THROW(TimeUtil::GetCurrentTime(std::nullopt), std::logic_error);
  EXPECT_EQ(TimeUtil::GetCurrentTime(123), 123);

  TimeUtil::Instance().Init(std::make_shared<FixedServerTime>());
  EXPECT_EQ(TimeUtil::ServerTime(), 1700000000);
  EXPECT_EQ(TimeUtil::GetCurrentTime(std::nullopt), 1700000000);
  EXPECT_EQ(TimeUtil::GetCurrentTime(5), 5);
  TimeUtil::Instance().Init(nullptr);
}
