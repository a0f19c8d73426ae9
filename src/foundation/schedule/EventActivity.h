#pragma once
// The schedule of a live event, shop promotion or tournament: an overall span
// in Unix seconds and a list of time windows read in UTC or in the player's
// zone. All window arithmetic is on wall-clock date-times; a zone pointer that
// is null stands for UTC.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <date/tz.h>

#include "foundation/schedule/ActivityDTO.h"

namespace Kestrix::BaseGame {

class EventActivity : public SerializableDataBase {
 public:
  using LocalTime = date::local_seconds;

  // UTC unless local time is enabled; an unknown id gives UTC.
  static const date::time_zone* GetDateTimeZone(bool enableLocalTime, std::string_view timeZoneId);

  // Whether a window is open; a schedule without windows is always open.
  // The overall span is the caller's to check.
  bool IsActive(int64_t serverTime, std::string_view timeZoneId) const;
  bool IsActive(int64_t serverTime, const date::time_zone* zone) const;

  // The open window in Unix seconds; false with both 0 when there is none.
  bool GetCurrentActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                  std::string_view timeZoneId) const;
  bool GetCurrentActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                  const date::time_zone* zone) const;
  // The next window in Unix seconds; false with both 0 when there is none.
  bool GetNextActivityDuration(int64_t serverTime, int64_t& start, int64_t& end, std::string_view timeZoneId) const;
  bool GetNextActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                               const date::time_zone* zone) const;

  // Tests of one window at a wall-clock time. A malformed time text throws
  // std::invalid_argument.
  static bool IsDailyActive(const ActivityDTO& activity, LocalTime now);
  static bool IsWeeklyActive(const ActivityDTO& activity, LocalTime now);
  static bool IsMonthlyActive(const ActivityDTO& activity, LocalTime now);
  static bool IsCustomActive(const ActivityDTO& activity, LocalTime now);
  static bool IsPeriodActive(const ActivityDTO& activity, LocalTime now, int32_t lastDay, int32_t day);

  // The window around now of one activity, as the current-window search takes
  // it; false when the activity gives none.
  bool ToDailyActivityDuration(const ActivityDTO& activity, LocalTime now, LocalTime& start, LocalTime& end,
                               const date::time_zone* zone) const;
  static bool ToWeeklyActivityDuration(const ActivityDTO& activity, LocalTime now, LocalTime& start, LocalTime& end);
  static bool ToMonthlyActivityDuration(const ActivityDTO& activity, LocalTime now, LocalTime& start,
                                        LocalTime& end);
  static bool ToCustomActivityDuration(const ActivityDTO& activity, LocalTime& start, LocalTime& end);
  static bool ToPeriodActivityDuration(const ActivityDTO& activity, LocalTime now, int32_t lastDay, int32_t day,
                                       LocalTime& start, LocalTime& end);

  // Clamps wall-clock times into the overall span (through Unix seconds).
  void CapDuration(LocalTime& localStart, LocalTime& localEnd, const date::time_zone* zone) const;
  // Clamps Unix seconds into [BeginTime, EndTime].
  void CapDuration(int64_t& start, int64_t& end) const;
  int64_t CapTime(int64_t time) const;

  static date::sys_seconds ConvertUnixTimestampToInstant(int64_t seconds);
  static LocalTime ConvertUnixTimestampToLocalDateTime(int64_t seconds, const date::time_zone* zone);
  // Wall clock to Unix seconds, leniently: an ambiguous time takes the earlier
  // offset, a time skipped by a clock change moves on by the gap's length.
  static int64_t ConvertLocalDateTimeToUnixTimestamp(LocalTime local, const date::time_zone* zone);

  std::string ActivitiesToString() const;

  int64_t BeginTime = 0;
  int64_t EndTime = 0;
  bool EnableLocalTime = false;
  Nullable<std::vector<std::shared_ptr<ActivityDTO>>> Activities = std::vector<std::shared_ptr<ActivityDTO>>();
};

}  // namespace Kestrix::BaseGame
