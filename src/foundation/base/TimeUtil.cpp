/*
 * Converts Unix seconds to UTC and zone wall-clock times, compares UTC dates, and reads server
 * time from an installed delegate. The conversions and zone lookups are stateless; the delegate is
 * the one piece of shared state, guarded by a mutex, and must be installed through Init before
 * ServerTime is used.
 */
#include "foundation/base/TimeUtil.h"

#include <stdexcept>
#include <string>

namespace Kestrix::BaseGame {

TimeUtil& TimeUtil::Instance() {
  static TimeUtil instance;
  return instance;
}

void TimeUtil::Init(std::shared_ptr<TimeUtilDelegate> delegate) {
  std::lock_guard lock(m_mutex);
  m_delegate = std::move(delegate);
}

std::int64_t TimeUtil::ServerTime() {
  std::shared_ptr<TimeUtilDelegate> source;
  {
    TimeUtil& self = Instance();
    std::lock_guard lock(self.m_mutex);
    // The pointer is copied under the lock and called after it is released, so a slow source does
    // not block Init, and a source replaced meanwhile stays alive until its call returns.
    source = self.m_delegate;
  }
  if (!source) throw std::logic_error("TimeUtil has no server time source installed");
  return source->ServerTime();
}

std::int64_t TimeUtil::GetCurrentTime(std::optional<std::int64_t> actionTime) {
  // A given action time needs no installed source.
  return actionTime ? *actionTime : ServerTime();
}

std::chrono::sys_seconds TimeUtil::ConvertSecondsToDateTime(std::int64_t seconds) {
  return std::chrono::sys_seconds{std::chrono::seconds{seconds}};
}

std::chrono::sys_seconds TimeUtil::ConvertUnixTimestampToInstant(std::int64_t seconds) {
  return std::chrono::sys_seconds{std::chrono::seconds{seconds}};
}

const date::time_zone* TimeUtil::FindTimeZone(std::string_view timeZoneId) {
  try {
    // locate_zone throws for an unknown id, which leads on to the UTC lookup below.
    return date::locate_zone(timeZoneId);
  } catch (const std::exception&) {
  }
  try {
    return date::locate_zone("Etc/UTC");
  } catch (const std::exception&) {
    return nullptr;
  }
}

date::local_seconds TimeUtil::ConvertUnixTimestampToLocalDateTime(std::int64_t seconds,
                                                                  std::string_view timeZoneId) {
  return ConvertUnixTimestampToLocalDateTime(seconds, FindTimeZone(timeZoneId));
}

date::local_seconds TimeUtil::ConvertUnixTimestampToLocalDateTime(std::int64_t seconds,
                                                                  const date::time_zone* zone) {
  std::chrono::sys_seconds instant{std::chrono::seconds{seconds}};
  if (!zone) return date::local_seconds{instant.time_since_epoch()};
  return zone->to_local(instant);
}

bool TimeUtil::IsSameDate(std::int64_t timestamp1, std::int64_t timestamp2) {
  using std::chrono::seconds;
  // Flooring keeps times before 1970 on their own day: -1 falls on day -1 and 1 on day 0, while
  // truncating division would put both on day 0.
  return date::floor<date::days>(seconds{timestamp1}) == date::floor<date::days>(seconds{timestamp2});
}

}  // namespace Kestrix::BaseGame
