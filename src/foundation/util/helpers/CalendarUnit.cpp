/*
 * Maps calendar units to fixed names for display.
 */
#include "foundation/util/helpers/CalendarUnit.h"

namespace Framework::Utils {

const char* CalendarUnitName(CalendarUnit unit) {
  // Without a default case, compilers can warn when a new member has no name here.
  switch (unit) {
    case CalendarUnit::Era: return "Era";
    case CalendarUnit::Year: return "Year";
    case CalendarUnit::Month: return "Month";
    case CalendarUnit::Day: return "Day";
    case CalendarUnit::Hour: return "Hour";
    case CalendarUnit::Minute: return "Minute";
    case CalendarUnit::Second: return "Second";
    case CalendarUnit::Week: return "Week";
    case CalendarUnit::Weekday: return "Weekday";
    case CalendarUnit::WeekdayOrdinal: return "WeekdayOrdinal";
    case CalendarUnit::Quarter: return "Quarter";
  }
  // Reached by a number cast to the enum that matches no member, such as 3.
  return "?";
}

}  // namespace Framework::Utils
