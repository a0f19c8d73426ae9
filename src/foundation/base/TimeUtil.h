#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include <date/date.h>
#include <date/tz.h>

#include "foundation/base/TimeUtilDelegate.h"

namespace Kestrix::BaseGame {

// Unix-second conversions and IANA zone lookups over the system's tzdata.
// A date-time is a std::chrono::sys_time (UTC) or a date::local_time (wall clock
// without zone); an instant is a sys_seconds.
class TimeUtil {
 public:
  static TimeUtil& Instance();

  void Init(std::shared_ptr<TimeUtilDelegate> delegate);

  // The installed source's time; throws std::logic_error when none is installed.
  static std::int64_t ServerTime();
  static std::int64_t GetCurrentTime(std::optional<std::int64_t> actionTime);

  // Whole seconds since the epoch, rounded down.
  template <class Duration>
  static std::int64_t ConvertDateTimeToSeconds(std::chrono::sys_time<Duration> time) {
    return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
  }
  // A wall-clock reading is taken as UTC.
  template <class Duration>
  static std::int64_t ConvertDateTimeToSeconds(date::local_time<Duration> time) {
    return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
  }

  static std::chrono::sys_seconds ConvertSecondsToDateTime(std::int64_t seconds);
  static std::chrono::sys_seconds ConvertUnixTimestampToInstant(std::int64_t seconds);

  // Wall-clock time of the instant in the zone; UTC for an unknown id.
  static date::local_seconds ConvertUnixTimestampToLocalDateTime(std::int64_t seconds,
                                                                 std::string_view timeZoneId);
  // A null zone reads as UTC.
  static date::local_seconds ConvertUnixTimestampToLocalDateTime(std::int64_t seconds,
                                                                 const date::time_zone* zone);

  // The zone of an IANA id; the UTC zone when the id is unknown. Null only when
  // the system has no zone database at all (callers then treat null as UTC).
  static const date::time_zone* FindTimeZone(std::string_view timeZoneId);

  // Same UTC calendar date.
  static bool IsSameDate(std::int64_t timestamp1, std::int64_t timestamp2);

 private:
  TimeUtil() = default;
  std::mutex m_mutex;
  std::shared_ptr<TimeUtilDelegate> m_delegate;
};

}  // namespace Kestrix::BaseGame
