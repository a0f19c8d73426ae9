/*
 * Wraps one live-event record and answers whether it is valid, live or inside an activity window.
 * The constructor copies the parameters into a keyed map once, so later changes to the record's
 * list do not show there. Time questions build on each other: IsActive needs IsLive, which needs
 * IsValid. The window arithmetic itself is left to the record, which gets the time zone chosen
 * here.
 */
#include "foundation/liveevent/LiveEventItem.h"

#include <stdexcept>
#include <utility>

#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/base/TimeUtil.h"

namespace Kestrix::BaseGame {

namespace {

bool IsNullOrEmpty(const Nullable<std::string>& text) { return !text || text->empty(); }

}  // namespace

LiveEventItem::LiveEventItem(std::shared_ptr<LiveEventItemDTO> data) : InternalData(std::move(data)) {
  // An invalid record is accepted but gets no parameters, so a repeated key in it does not throw.
  if (!IsValid() || !InternalData->AdditionalParams) return;
  for (const auto& param : *InternalData->AdditionalParams) {
    // Null entries and entries without a key are skipped before the duplicate test, so several of
    // them may occur.
    if (!param || IsNullOrEmpty(param->Key)) continue;
    if (!EventParams.Add(*param->Key, param->Value))
      throw std::invalid_argument("LiveEventItem " + *InternalData->EventId + ": repeated parameter key " +
                                  *param->Key);
  }
}

bool LiveEventItem::IsValid() const {
  return InternalData && !IsNullOrEmpty(InternalData->EventId) && !IsNullOrEmpty(InternalData->EventType) &&
         !InternalData->IsRemoved;
}

std::string LiveEventItem::ToString() const {
  if (!InternalData) return "InternalData is null";
  auto library = SerializableDataLibrary::Instance();
  Nullable<std::string> text;
  // Text is returned only when serialization succeeds and sets it; otherwise the id line below is
  // used.
  if (library && library->SerializeToJsonString(InternalData.get(), text) && text) return *text;
  // Without a registry there is no text form; the id still identifies the event in a log.
  return "LiveEventItemDTO " + InternalData->EventId.value_or("null");
}

bool LiveEventItem::IsLive(int64_t serverTime, std::string_view) const {
  // The end is exclusive: with begin 100 and end 200, the event is live at 100 and 199 but not at
  // 200. IsValid comes first because it guards the null record.
  return IsValid() && InternalData->BeginTime <= serverTime && serverTime < InternalData->EndTime;
}

bool LiveEventItem::IsEffectiveLive(int64_t, std::string_view) const { return IsValid(); }

bool LiveEventItem::IsActive(int64_t serverTime, std::string_view timeZoneId) const {
  // IsLive also guards the dereference, so the zone is looked up only for a live event.
  return IsLive(serverTime, timeZoneId) && InternalData->IsActive(serverTime, GetDateTimeZone(timeZoneId));
}

bool LiveEventItem::GetCurrentActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                               std::string_view timeZoneId) const {
  // The outputs are cleared first so that an early return never leaves the caller's old values in
  // them.
  start = 0;
  end = 0;
  if (!IsLive(serverTime, timeZoneId)) return false;
  return InternalData->GetCurrentActivityDuration(serverTime, start, end, GetDateTimeZone(timeZoneId));
}

bool LiveEventItem::GetNextActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                            std::string_view timeZoneId) const {
  start = 0;
  end = 0;
  // Unlike the current window, this asks for neither IsValid nor IsLive, so an event that has not
  // begun, or is marked removed, can still report its next window. The null test is therefore
  // needed here.
  if (!InternalData || !InternalData->Activities || InternalData->Activities->empty()) return false;
  return InternalData->GetNextActivityDuration(serverTime, start, end, GetDateTimeZone(timeZoneId));
}

std::chrono::sys_seconds LiveEventItem::ConvertUnixTimestampToInstant(int64_t time) {
  return TimeUtil::ConvertUnixTimestampToInstant(time);
}

date::local_seconds LiveEventItem::ConvertUnixTimestampToLocalDateTime(int64_t time, std::string_view timeZoneId) {
  return TimeUtil::ConvertUnixTimestampToLocalDateTime(time, timeZoneId);
}

date::local_seconds LiveEventItem::ConvertUnixTimestampToLocalDateTime(int64_t time, const date::time_zone* zone) {
  return TimeUtil::ConvertUnixTimestampToLocalDateTime(time, zone);
}

const date::time_zone* LiveEventItem::GetDateTimeZone(std::string_view timeZoneId) const {
  // A null record reads as EnableLocalTime false, so this can be called without one.
  return EventActivity::GetDateTimeZone(EnableLocalTime(), timeZoneId);
}

Nullable<std::string> LiveEventItem::EventId() const { return InternalData ? InternalData->EventId : std::nullopt; }
Nullable<std::string> LiveEventItem::EventType() const {
  return InternalData ? InternalData->EventType : std::nullopt;
}
Nullable<std::string> LiveEventItem::EventName() const {
  return InternalData ? InternalData->EventName : std::nullopt;
}
// A result of 0 can mean either no record or a record whose time is 0; InternalData tells them
// apart.
int64_t LiveEventItem::WarmupTimestamp() const { return InternalData ? InternalData->WarmupTime : 0; }
int64_t LiveEventItem::BeginTimestamp() const { return InternalData ? InternalData->BeginTime : 0; }
int64_t LiveEventItem::EndTimestamp() const { return InternalData ? InternalData->EndTime : 0; }
bool LiveEventItem::EnableLocalTime() const { return InternalData && InternalData->EnableLocalTime; }
Nullable<std::string> LiveEventItem::TagCategory() const {
  return InternalData ? InternalData->TagCategory : std::nullopt;
}

Nullable<std::vector<std::shared_ptr<ActivityDTO>>> LiveEventItem::Activities() const {
  if (!InternalData) return std::nullopt;
  // The list is copied but its elements are shared pointers, so editing an ActivityDTO through the
  // result changes the record's own activity.
  return InternalData->Activities;
}

Nullable<std::vector<Nullable<std::string>>> LiveEventItem::Tags() const {
  if (!InternalData) return std::nullopt;
  return InternalData->Tags;
}

}  // namespace Kestrix::BaseGame
