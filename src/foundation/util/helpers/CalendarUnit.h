#pragma once
#include <cstdint>

namespace Framework::Utils {

// How often a repeated notification comes back.
enum class CalendarUnit : int32_t {
  Era = 2,
  Year = 4,
  Month = 8,
  Day = 16,
  Hour = 32,
  Minute = 64,
  Second = 128,
  Week = 256,
  Weekday = 512,
  WeekdayOrdinal = 1024,
  Quarter = 2048,
};

// The member name; "?" for a value that is no member.
const char* CalendarUnitName(CalendarUnit unit);

}  // namespace Framework::Utils
