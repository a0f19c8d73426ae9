#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <date/date.h>
#include <date/tz.h>

#include "foundation/schedule/ActivityDTO.h"
#include "foundation/liveevent/LiveEventItemDTO.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

// One live event of a collection: the server's record plus its parameters by key,
// and the time rules of the event. Times are Unix seconds; the zone id matters only
// for records with EnableLocalTime.
class LiveEventItem {
 public:
  // Throws std::invalid_argument when a parameter key repeats.
  explicit LiveEventItem(std::shared_ptr<LiveEventItemDTO> data);
  virtual ~LiveEventItem() = default;

  // Present, with an id and a type that are not empty, and not removed.
  bool IsValid() const;

  // The record's text form, or "InternalData is null".
  virtual std::string ToString() const;
  // Valid and begin time <= serverTime < end time.
  virtual bool IsLive(int64_t serverTime, std::string_view timeZoneId) const;
  // Valid; the time is not looked at.
  virtual bool IsEffectiveLive(int64_t serverTime, std::string_view timeZoneId) const;
  // Live, and a window of the schedule is open.
  virtual bool IsActive(int64_t serverTime, std::string_view timeZoneId) const;
  // The open window of a live event; false with both 0 otherwise.
  virtual bool GetCurrentActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                          std::string_view timeZoneId) const;
  // The schedule's next window, live or not; false with both 0 without activities.
  virtual bool GetNextActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                       std::string_view timeZoneId) const;

  static std::chrono::sys_seconds ConvertUnixTimestampToInstant(int64_t time);
  static date::local_seconds ConvertUnixTimestampToLocalDateTime(int64_t time, std::string_view timeZoneId);
  static date::local_seconds ConvertUnixTimestampToLocalDateTime(int64_t time, const date::time_zone* zone);
  // UTC unless the record reads its windows in local time; then the zone of that
  // id, or UTC when the id is unknown.
  const date::time_zone* GetDateTimeZone(std::string_view timeZoneId) const;

  // Read-only views of the record; defaults when there is no record.
  Nullable<std::string> EventId() const;
  Nullable<std::string> EventType() const;
  Nullable<std::string> EventName() const;
  int64_t WarmupTimestamp() const;
  int64_t BeginTimestamp() const;
  int64_t EndTimestamp() const;
  bool EnableLocalTime() const;
  Nullable<std::string> TagCategory() const;
  // Fresh copies of the lists: changing them leaves the record alone.
  Nullable<std::vector<std::shared_ptr<ActivityDTO>>> Activities() const;
  Nullable<std::vector<Nullable<std::string>>> Tags() const;

  std::shared_ptr<LiveEventItemDTO> InternalData;
  // Nothing in this program sets it; servers may, to let a puller skip events it holds.
  Nullable<std::string> Signature;
  OrderedMap<std::string, Nullable<std::string>> EventParams;
};

}  // namespace Kestrix::BaseGame
