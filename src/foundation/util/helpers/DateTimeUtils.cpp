/*
 * Converts between Unix milliseconds and clock values. Both conversions from a number first pass
 * through one rounding and range check, and the local one then adds the zone offset in force at
 * that moment; the way back only counts whole seconds.
 */
#include "foundation/util/helpers/DateTimeUtils.h"

#include <time.h>

#include <cmath>
#include <stdexcept>

namespace Framework::Utils {

namespace {

using std::chrono::milliseconds;

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59.999 in Unix milliseconds.
constexpr double kFirstMillisecond = -62135596800000.0;
constexpr double kLastMillisecond = 253402300799999.0;

milliseconds WholeMilliseconds(double value) {
  const double rounded = std::round(value);  // halves away from zero
  // Written as a negated test so that not-a-number, which fails both comparisons, is rejected too.
  // It must precede the cast, which is undefined for values an int64_t cannot hold.
  if (!(rounded >= kFirstMillisecond && rounded <= kLastMillisecond))
    throw std::out_of_range("The Unix time is outside the dates that can be shown.");
  return milliseconds(static_cast<int64_t>(rounded));
}

}  // namespace

DateTimeUtils::UtcDateTime DateTimeUtils::UnixTimeStampToDateTimeUTC(double value) {
  return UtcDateTime(WholeMilliseconds(value));
}

DateTimeUtils::LocalDateTime DateTimeUtils::UnixTimeStampToDateTime(double value) {
  const milliseconds utc = WholeMilliseconds(value);
  // Floor, not truncation: -500 ms belongs to second -1, not 0.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(utc);
  const time_t t = static_cast<time_t>(seconds.count());
  tm local{};
  if (!localtime_r(&t, &local)) throw std::out_of_range("The local time of this Unix time is unknown.");
  // The offset goes onto the millisecond value, so the fraction dropped for the lookup survives.
  return LocalDateTime(utc + std::chrono::seconds(local.tm_gmtoff));
}

int64_t DateTimeUtils::DateTimeToUnixTimeStamp(UtcDateTime date) {
  return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

int64_t DateTimeUtils::DateTimeToUnixTimeStamp(LocalDateTime date) {
  return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

}  // namespace Framework::Utils
