/*
 * Checks the conversions between Unix milliseconds and dates against two independent sources: the
 * C library for UTC and the date library's zone data for local time. Local cases switch the
 * process's time zone through a scope object, which puts the old one back before the next case.
 * The remaining tests fix the rounding direction and the range of accepted times.
 */
#include <date/tz.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/util/helpers/DateTimeUtils.h"

namespace {

using Framework::Utils::DateTimeUtils;
using std::chrono::milliseconds;

// Sets the C library's zone for the life of the object.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again, so that the new zone takes effect at once.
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
  // Empty when TZ was not set at all, in which case the destructor removes the variable instead of
  // setting it to an empty string.
  std::optional<std::string> old_;
};

TEST(DateTimeUtilsTest, UtcDatesAgreeWithTheCLibrary) {
  // The start of 1970, the start of 2026, the leap day 29 February 2000 with 123 ms, and one day
  // before 1970.
  for (double ms : {0.0, 1767225600000.0, 951782400123.0, -86400000.0}) {
    auto date = DateTimeUtils::UnixTimeStampToDateTimeUTC(ms);
    const time_t seconds = static_cast<time_t>(std::floor(ms / 1000));
    tm utc{};
    gmtime_r(&seconds, &utc);
    const auto days = std::chrono::floor<std::chrono::days>(date);
    const std::chrono::year_month_day ymd(days);
    // tm counts years from 1900 and months from 0, hence the added 1900 and 1.
    EXPECT_EQ(static_cast<int>(ymd.year()), utc.tm_year + 1900) << ms;
    EXPECT_EQ(static_cast<unsigned>(ymd.month()), static_cast<unsigned>(utc.tm_mon + 1)) << ms;
    EXPECT_EQ(static_cast<unsigned>(ymd.day()), static_cast<unsigned>(utc.tm_mday)) << ms;
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(date - days).count(),
              utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec)
        << ms;
    EXPECT_EQ(DateTimeUtils::DateTimeToUnixTimeStamp(date), static_cast<int64_t>(std::trunc(ms / 1000))) << ms;
  }
  // Fractions of a millisecond round to the nearest one.
  EXPECT_EQ(DateTimeUtils::UnixTimeStampToDateTimeUTC(1.6).time_since_epoch(), milliseconds(2));
}

TEST(DateTimeUtilsTest, LocalDatesFollowTheDeviceZone) {
  struct Case {
    const char* zone;
    double ms;
  } cases[] = {
      {"America/New_York", 1767225600000.0},  // winter
      {"America/New_York", 1782864000000.0},  // summer
      {"Asia/Kolkata", 1767225600500.0},
      {"UTC", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Must be set before the conversion, and ends with each pass. New York is 5 hours behind UTC
    // in the winter case and 4 in the summer one, so a fixed offset would fail one of them.
    ZoneScope zone(c.zone);
    auto local = DateTimeUtils::UnixTimeStampToDateTime(c.ms);
    const auto expected = date::make_zoned(c.zone, date::sys_time<milliseconds>(milliseconds(static_cast<int64_t>(c.ms))))
                              .get_local_time();
    EXPECT_EQ(local.time_since_epoch(), expected.time_since_epoch());
    // The clock value is used as it is, so a local date gives local seconds.
    EXPECT_EQ(DateTimeUtils::DateTimeToUnixTimeStamp(local),
              std::chrono::duration_cast<std::chrono::seconds>(expected.time_since_epoch()).count());
  }
}

TEST(DateTimeUtilsTest, TruncatesTowardZero) {
  using Utc = DateTimeUtils::UtcDateTime;
  EXPECT_EQ(DateTimeUtils::DateTimeToUnixTimeStamp(Utc(milliseconds(1999))), 1);
  // -1.5 s becomes -1; rounding down would give -2.
  EXPECT_EQ(DateTimeUtils::DateTimeToUnixTimeStamp(Utc(milliseconds(-1500))), -1);
}

TEST(DateTimeUtilsTest, RefusesTimesNoDateCanHold) {
  // Besides values that are not finite or far too large, these are the first millisecond of year
  // 10000 and the last one before year 1.
  for (double ms : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
                    253402300800000.0, -62135596800001.0}) {
    EXPECT_THROW(DateTimeUtils::UnixTimeStampToDateTimeUTC(ms), std::out_of_range) << ms;
    EXPECT_THROW(DateTimeUtils::UnixTimeStampToDateTime(ms), std::out_of_range) << ms;
  }
  // The last millisecond of year 9999 is still accepted, which puts the upper limit exactly
  // between this value and the one refused above.
  EXPECT_NO_THROW(DateTimeUtils::UnixTimeStampToDateTimeUTC(253402300799999.0));
}

}  // namespace
