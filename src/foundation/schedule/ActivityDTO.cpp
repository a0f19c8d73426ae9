/*
 * Formats one schedule window as text and registers its record fields, with the registered class
 * name differing from the C++ one.
 */
#include "foundation/schedule/ActivityDTO.h"

#include "foundation/records/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

std::string ActivityDTO::ToString() const {
  // std::to_string widens the uint8_t members to int, so they print as numbers, not characters.
  return "Type:" + std::to_string(ActivityType) + " W:" + std::to_string(WeekDay) + " S:" + std::to_string(StartDay) +
         " E:" + std::to_string(EndDay) + " T:" + StartTime.value_or("") + "-" + EndTime.value_or("");
}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::ActivityDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("LiveEventItemActivityDTO"));
  KX_FIELD("activity_type", ActivityType);
  KX_FIELD("week_day", WeekDay);
  KX_FIELD("start_time", StartTime);
  KX_FIELD("end_time", EndTime);
  KX_FIELD("start_day", StartDay);
  KX_FIELD("end_day", EndDay);
}
