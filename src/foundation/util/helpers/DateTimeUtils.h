#pragma once
#include <chrono>
#include <cstdint>

namespace Framework::Utils {

// Unix-time conversions. Dates are clock values to the millisecond: a UTC
// date, or a local one (the device's zone, from the C library).
class DateTimeUtils {
 public:
  using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;
  using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

  // 1970-01-01 00:00:00 UTC plus the milliseconds (rounded to a whole one),
  // in local time. Throws std::out_of_range for not-a-number or a date outside
  // the years 1 to 9999.
  static LocalDateTime UnixTimeStampToDateTime(double milliseconds);
  static UtcDateTime UnixTimeStampToDateTimeUTC(double milliseconds);
  // Whole seconds (truncated) from 1970-01-01 00:00:00 to the date's clock
  // value, without any zone conversion.
  static int64_t DateTimeToUnixTimeStamp(UtcDateTime date);
  static int64_t DateTimeToUnixTimeStamp(LocalDateTime date);
};

}  // namespace Framework::Utils
