#include "game/replayactions/energy/RefillTime.h"

#include <date/date.h>

#include <chrono>
#include <string>

#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/base/TimeUtil.h"

namespace LnF::ReplayActions {

using Kestrix::BaseGame::TimeUtil;

namespace {

constexpr int64_t kDay = 24 * 3600;

date::sys_days DateOf(int64_t actionTime) {
  return date::floor<date::days>(TimeUtil::ConvertSecondsToDateTime(actionTime));
}

int64_t Seconds(date::sys_days day) { return TimeUtil::ConvertDateTimeToSeconds(std::chrono::sys_seconds(day)); }

// A date-time is built from its parts, so the hour must be one of the day's;
// a configuration holding another makes the action fail before it changes anything.
void RequireHourOfDay(int32_t hour) {
  if (hour < 0 || hour > 23)
    throw Kestrix::BaseGame::BaseActionException(
        static_cast<int32_t>(Kestrix::BaseGame::GameActionExceptionCode::GameConfigMismatched),
        "The configured refill hour " + std::to_string(hour) + " is not an hour of the day");
}

// t when it is later than the action, else one step later.
int64_t OneStepOnUnlessLater(int64_t actionTime, int64_t t, int64_t step) { return t > actionTime ? t : t + step; }

}  // namespace

int64_t RefillTime::NextDaily(int64_t actionTime, int32_t hours) {
  return OneStepOnUnlessLater(actionTime, Seconds(DateOf(actionTime)) + int64_t{hours} * 3600, kDay);
}

int64_t RefillTime::NextDailyAt(int64_t actionTime, int32_t hour) {
  RequireHourOfDay(hour);
  return NextDaily(actionTime, hour);
}

int64_t RefillTime::NextWeeklyAt(int64_t actionTime, int32_t hour) {
  RequireHourOfDay(hour);
  const date::sys_days day = DateOf(actionTime);
  const int weekday = static_cast<int>(date::weekday(day).c_encoding());  // Sunday 0
  const date::sys_days monday = day + date::days(1 - weekday);
  return OneStepOnUnlessLater(actionTime, Seconds(monday) + int64_t{hour} * 3600, 7 * kDay);
}

}  // namespace LnF::ReplayActions
