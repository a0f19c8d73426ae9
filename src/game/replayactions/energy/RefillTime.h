#pragma once
// The UTC anchors of the daily and weekly timers. Times are Unix seconds; a
// timer is reached when the action time is at or after it.
#include <cstdint>

namespace LnF::ReplayActions {

class RefillTime final {
 public:
  // Midnight (UTC) of the action's date plus `hours` (above 23 rolls into the
  // following days), one day on when that is not later than the action.
  static int64_t NextDaily(int64_t actionTime, int32_t hours);
  // `hour` o'clock on the action's date, one day on when not later than the
  // action. The hour must be 0 to 23, else BaseActionException 0x10010.
  static int64_t NextDailyAt(int64_t actionTime, int32_t hour);
  // `hour` o'clock on the Monday of the action's week (the next day for a
  // Sunday), a week on when not later than the action. Hours as NextDailyAt.
  static int64_t NextWeeklyAt(int64_t actionTime, int32_t hour);
};

}  // namespace LnF::ReplayActions
