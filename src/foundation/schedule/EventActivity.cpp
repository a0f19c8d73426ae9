/*
 * Decides whether a schedule of time windows is open at a given server time and works out the
 * bounds of the current or next window. Unix seconds are first turned into wall-clock time of the
 * zone, windows are compared in that local time, and the bounds found are turned back into Unix
 * seconds. The helpers at the top parse the window texts and throw std::invalid_argument on
 * malformed ones, which the queries let through to their caller. BeginTime and EndTime limit daily
 * windows only, and a null zone means UTC.
 */
#include "foundation/schedule/EventActivity.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "foundation/records/SerializableDataRegistration.h"

namespace Kestrix::BaseGame {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using LocalTime = EventActivity::LocalTime;
using LocalDays = date::local_days;

// Reads up to maxDigits decimal digits (at least one) at pos.
bool ReadNumber(std::string_view text, size_t& pos, size_t maxDigits, int& value) {
  // Stops after maxDigits even when more digits follow: with a limit of 2, "123" gives 12 and
  // leaves pos at the 3, which the caller's next check rejects. The limit also keeps value within
  // int.
  size_t begin = pos;
  value = 0;
  while (pos < text.size() && pos - begin < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos])))
    value = value * 10 + (text[pos++] - '0');
  return pos > begin;
}

bool ReadChar(std::string_view text, size_t& pos, char c) {
  // A mismatch leaves pos alone, so callers can test for an optional part or try another
  // character.
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// "hh:mm[:ss[.fffffff]]" at pos; false when the text does not continue so.
bool ReadClock(std::string_view text, size_t& pos, int& h, int& m, int& s) {
  s = 0;
  if (!ReadNumber(text, pos, 2, h) || !ReadChar(text, pos, ':') || !ReadNumber(text, pos, 2, m)) return false;
  if (ReadChar(text, pos, ':')) {
    if (!ReadNumber(text, pos, 2, s)) return false;
    if (ReadChar(text, pos, '.')) {
      // The fraction is read only to move pos past it; an eighth digit stays unread and fails the
      // caller's end check.
      int fraction = 0;
      if (!ReadNumber(text, pos, 7, fraction)) return false;
    }
  }
  return h <= 23 && m <= 59 && s <= 59;
}

// The hours and minutes of a time-of-day text ("hh:mm", "hh:mm:ss", with an
// optional "d." day part and fraction, both dropped).
minutes TimeOfDay(const Nullable<std::string>& text) {
  std::string_view t = Trim(text ? std::string_view(*text) : std::string_view());
  size_t pos = 0;
  size_t dot = t.find('.');
  size_t colon = t.find(':');
  // A dot before the first colon ends a day part, as in "1.08:30"; in "08:30:15.5" the dot follows
  // the colon and belongs to the seconds.
  if (dot != std::string_view::npos && dot < colon) {
    int daysPart = 0;
    // A position beyond the end marks a bad day part and is tested before ReadClock runs.
    if (!ReadNumber(t, pos, 8, daysPart) || !ReadChar(t, pos, '.')) pos = t.size() + 1;
  }
  int h = 0, m = 0, s = 0;
  if (pos > t.size() || !ReadClock(t, pos, h, m, s) || pos != t.size())
    throw std::invalid_argument("String '" + std::string(t) + "' was not recognized as a valid time of day.");
  // Seconds are checked but dropped: "08:30:59" gives 510 minutes.
  return hours(h) + minutes(m);
}

// A custom window's "yyyy-MM-dd[( |T)hh:mm[:ss[.f]]]" (or with '/'), taken as wall-clock time.
LocalTime DateAndTime(const Nullable<std::string>& text) {
  std::string_view t = Trim(text ? std::string_view(*text) : std::string_view());
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // ReadNumber accepts fewer digits, so pos == 4 is what demands a four-digit year. The separator
  // found here must also stand before the day, so "2024-05/01" is rejected.
  bool ok = ReadNumber(t, pos, 4, y) && pos == 4 && pos < t.size() && (t[pos] == '-' || t[pos] == '/');
  char separator = ok ? t[pos++] : 0;
  ok = ok && ReadNumber(t, pos, 2, mo) && ReadChar(t, pos, separator) && ReadNumber(t, pos, 2, d);
  // A date without a clock part is valid and means midnight.
  if (ok && pos < t.size()) {
    ok = (ReadChar(t, pos, 'T') || ReadChar(t, pos, ' ')) && ReadClock(t, pos, h, mi, s) && pos == t.size();
  }
  date::year_month_day ymd{date::year(y), date::month(static_cast<unsigned>(mo)),
                           date::day(static_cast<unsigned>(d))};
  // ok() catches dates that parse but do not exist, such as 2023-02-30.
  if (!ok || !ymd.ok())
    throw std::invalid_argument("String '" + std::string(t) + "' was not recognized as a valid DateTime.");
  return LocalDays(ymd) + hours(h) + minutes(mi) + seconds(s);
}

// Absent or empty texts make a window that is never open. Checking this first keeps TimeOfDay and
// DateAndTime from throwing on them; malformed text still throws.
bool HasTextWindow(const ActivityDTO& a) {
  return a.StartTime && !a.StartTime->empty() && a.EndTime && !a.EndTime->empty();
}

// floor rounds towards the past, so times before 1970 also land on their own day.
LocalDays Today(LocalTime now) { return std::chrono::floor<days>(now); }

int32_t IsoWeekDay(LocalTime now) { return static_cast<int32_t>(date::weekday(Today(now)).iso_encoding()); }

int32_t DayOfMonth(LocalTime now) {
  return static_cast<int32_t>(static_cast<unsigned>(date::year_month_day(Today(now)).day()));
}

int32_t DaysInMonth(LocalTime now) {
  date::year_month_day ymd(Today(now));
  return static_cast<int32_t>(static_cast<unsigned>(date::year_month_day_last(ymd.year(), ymd.month() / date::last).day()));
}

// One calendar month later, on the same day or the next month's last day.
LocalTime AddOneMonth(LocalTime t) {
  LocalDays day = Today(t);
  auto timeOfDay = t - day;
  // Adding a month keeps the day number and may give a date that does not exist: 31 January
  // becomes 31 February, which ok() reports and the next line turns into 28 or 29 February.
  date::year_month_day ymd = date::year_month_day(day) + date::months(1);
  if (!ymd.ok()) ymd = date::year_month_day_last(ymd.year(), ymd.month() / date::last);
  return LocalDays(ymd) + timeOfDay;
}

// S and E of today's daily window, E moved on a day when it crosses midnight.
void DailyBounds(const ActivityDTO& a, LocalTime now, LocalTime& s, LocalTime& e) {
  s = Today(now) + TimeOfDay(a.StartTime);
  e = Today(now) + TimeOfDay(a.EndTime);
  // 22:00 to 02:00 ends tomorrow. Equal times are not moved and leave an empty window.
  if (s > e) e += days(1);
}

bool IsEmpty(const Nullable<std::vector<std::shared_ptr<ActivityDTO>>>& activities) {
  return !activities || activities->empty();
}

}  // namespace

// Falls back to UTC when local time is off or the zone name is unknown, and to null when UTC
// cannot be found either. The conversions below treat null as offset zero, so callers need no
// check of their own.
const date::time_zone* EventActivity::GetDateTimeZone(bool enableLocalTime, std::string_view timeZoneId) {
  auto utc = []() -> const date::time_zone* {
    try {
      return date::locate_zone("UTC");
    } catch (const std::exception&) {
      return nullptr;
    }
  };
  if (!enableLocalTime) return utc();
  try {
    return date::locate_zone(timeZoneId);
  } catch (const std::exception&) {
    return utc();
  }
}

date::sys_seconds EventActivity::ConvertUnixTimestampToInstant(int64_t seconds) {
  return date::sys_seconds(std::chrono::seconds(seconds));
}

EventActivity::LocalTime EventActivity::ConvertUnixTimestampToLocalDateTime(int64_t seconds,
                                                                            const date::time_zone* zone) {
  auto instant = ConvertUnixTimestampToInstant(seconds);
  if (!zone) return LocalTime(instant.time_since_epoch());
  return zone->to_local(instant);
}

int64_t EventActivity::ConvertLocalDateTimeToUnixTimestamp(LocalTime local, const date::time_zone* zone) {
  if (!zone) return local.time_since_epoch().count();
  // The offset in force before a transition: for an overlap that is the earlier
  // instant, for a gap the wall-clock time lands past the gap by its length.
  date::local_info info = zone->get_info(local);
  // Outside transitions, first holds the one valid offset. With a gap from +1h to +2h at 02:00, a
  // local 02:30 becomes 01:30 UTC, which reads back as 03:30.
  return (local.time_since_epoch() - info.first.offset).count();
}

bool EventActivity::IsDailyActive(const ActivityDTO& activity, LocalTime now) {
  if (!HasTextWindow(activity)) return false;
  LocalTime s, e;
  DailyBounds(activity, now, s, e);
  // Before today's start only yesterday's window can still be open. At 01:00 a 22:00 to 02:00
  // window shifts back to yesterday 22:00 until today 02:00 and counts as active.
  if (s > now) {
    s -= days(1);
    e -= days(1);
  }
  // The end is exclusive here, while weekly, monthly and custom windows include it.
  return now >= s && now < e;
}

// Shared test for weekly and monthly windows, where day is today's number and lastDay the highest
// allowed. The window is one continuous span: the times matter only on its first and last day, and
// days between are open throughout. It cannot wrap, so an EndDay below StartDay, such as Saturday
// to Monday, is never active.
bool EventActivity::IsPeriodActive(const ActivityDTO& activity, LocalTime now, int32_t lastDay, int32_t day) {
  if (!HasTextWindow(activity)) return false;
  if (activity.StartDay < 1 || activity.EndDay > lastDay || activity.EndDay < activity.StartDay) return false;
  if (day < activity.StartDay || day > activity.EndDay) return false;
  auto timeOfDay = now - Today(now);
  if (day == activity.StartDay && timeOfDay < TimeOfDay(activity.StartTime)) return false;
  // Still open at the end time itself.
  if (day == activity.EndDay && timeOfDay > TimeOfDay(activity.EndTime)) return false;
  return true;
}

bool EventActivity::IsWeeklyActive(const ActivityDTO& activity, LocalTime now) {
  return IsPeriodActive(activity, now, 7, IsoWeekDay(now));
}

bool EventActivity::IsMonthlyActive(const ActivityDTO& activity, LocalTime now) {
  // The limit is 31 whatever the month's length. An EndDay of 31 in a 30-day month is never
  // reached, so the window stays open to the end of the 30th.
  return IsPeriodActive(activity, now, 31, DayOfMonth(now));
}

bool EventActivity::IsCustomActive(const ActivityDTO& activity, LocalTime now) {
  if (!HasTextWindow(activity)) return false;
  // The end text is parsed only once the start has been reached, so a malformed end throws only
  // from then on.
  return now >= DateAndTime(activity.StartTime) && now <= DateAndTime(activity.EndTime);
}

bool EventActivity::IsActive(int64_t serverTime, std::string_view timeZoneId) const {
  return IsActive(serverTime, GetDateTimeZone(EnableLocalTime, timeZoneId));
}

bool EventActivity::IsActive(int64_t serverTime, const date::time_zone* zone) const {
  if (IsEmpty(Activities)) return true;
  LocalTime now = ConvertUnixTimestampToLocalDateTime(serverTime, zone);
  // Starting from true makes a list with only null entries active, like an empty one.
  bool verdict = true;
  for (const auto& a : *Activities) {
    if (!a) continue;
    switch (a->ActivityType) {
      case ActivityDTO::Always: return true;
      case ActivityDTO::Daily: verdict = IsDailyActive(*a, now); break;
      case ActivityDTO::Weekly: verdict = IsWeeklyActive(*a, now); break;
      case ActivityDTO::Monthly: verdict = IsMonthlyActive(*a, now); break;
      case ActivityDTO::Custom: verdict = IsCustomActive(*a, now); break;
      default: break;  // an unknown type keeps the verdict so far
    }
    // One open window is enough, so later entries are neither evaluated nor parsed.
    if (verdict) return true;
  }
  return verdict;
}

// Gives the latest daily window that has started, whether or not it is still open; the caller
// checks IsDailyActive first.
bool EventActivity::ToDailyActivityDuration(const ActivityDTO& activity, LocalTime now, LocalTime& start,
                                            LocalTime& end, const date::time_zone* zone) const {
  if (!HasTextWindow(activity)) return false;
  DailyBounds(activity, now, start, end);
  if (start > now) {
    start -= days(1);
    end -= days(1);
  }
  // Capping can move the bounds so that now lies outside them, which is why the caller tests the
  // range again.
  CapDuration(start, end, zone);
  return true;
}

bool EventActivity::ToPeriodActivityDuration(const ActivityDTO& activity, LocalTime now, int32_t lastDay, int32_t day,
                                             LocalTime& start, LocalTime& end) {
  if (!IsPeriodActive(activity, now, lastDay, day)) return false;
  // Moves from today to the window's first and last day. On a Wednesday (3) a window from day 1 to
  // day 5 starts two days back and ends two days ahead.
  start = Today(now) + TimeOfDay(activity.StartTime) + days(activity.StartDay - day);
  end = Today(now) + TimeOfDay(activity.EndTime) + days(activity.EndDay - day);
  return true;
}

bool EventActivity::ToWeeklyActivityDuration(const ActivityDTO& activity, LocalTime now, LocalTime& start,
                                             LocalTime& end) {
  return ToPeriodActivityDuration(activity, now, 7, IsoWeekDay(now), start, end);
}

bool EventActivity::ToMonthlyActivityDuration(const ActivityDTO& activity, LocalTime now, LocalTime& start,
                                              LocalTime& end) {
  return ToPeriodActivityDuration(activity, now, 31, DayOfMonth(now), start, end);
}

// Does not look at the current time; GetCurrentActivityDuration calls it only after IsCustomActive
// has agreed.
bool EventActivity::ToCustomActivityDuration(const ActivityDTO& activity, LocalTime& start, LocalTime& end) {
  if (!HasTextWindow(activity)) return false;
  start = DateAndTime(activity.StartTime);
  end = DateAndTime(activity.EndTime);
  return true;
}

bool EventActivity::GetCurrentActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                               std::string_view timeZoneId) const {
  return GetCurrentActivityDuration(serverTime, start, end, GetDateTimeZone(EnableLocalTime, timeZoneId));
}

bool EventActivity::GetCurrentActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                               const date::time_zone* zone) const {
  start = 0;
  end = 0;
  if (IsEmpty(Activities)) return false;
  LocalTime now = ConvertUnixTimestampToLocalDateTime(serverTime, zone);
  // Both bounds start at now, so an untouched pair has no length and is reported as no window
  // further down.
  LocalTime workStart = now, workEnd = now;
  for (const auto& a : *Activities) {
    if (!a) continue;
    LocalTime s, e;
    bool found = false;
    switch (a->ActivityType) {
      // An entry that is always open has no bounds to report, so the whole query answers false
      // with start and end left at 0.
      case ActivityDTO::Always: return false;
      case ActivityDTO::Daily:
        if (!IsDailyActive(*a, now)) continue;
        ToDailyActivityDuration(*a, now, s, e, zone);
        // Fails when BeginTime or EndTime cut the window away from now. The bounds then stay at
        // now, the loop still ends, and the result is false.
        if (now >= s && now < e) {
          workStart = std::min(workStart, s);
          workEnd = std::max(workEnd, e);
        }
        found = true;
        break;
      case ActivityDTO::Weekly:
        if (!ToWeeklyActivityDuration(*a, now, s, e)) continue;
        workStart = s;
        workEnd = e;
        found = true;
        break;
      case ActivityDTO::Monthly:
        if (!ToMonthlyActivityDuration(*a, now, s, e)) continue;
        workStart = s;
        workEnd = e;
        found = true;
        break;
      case ActivityDTO::Custom:
        if (!IsCustomActive(*a, now)) continue;
        ToCustomActivityDuration(*a, workStart, workEnd);
        found = true;
        break;
      default: continue;
    }
    // The first open window in list order decides; later ones are not merged into it.
    if (found) break;
  }
  if (workStart >= workEnd) return false;
  start = ConvertLocalDateTimeToUnixTimestamp(workStart, zone);
  end = ConvertLocalDateTimeToUnixTimestamp(workEnd, zone);
  return true;
}

bool EventActivity::GetNextActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                            std::string_view timeZoneId) const {
  return GetNextActivityDuration(serverTime, start, end, GetDateTimeZone(EnableLocalTime, timeZoneId));
}

bool EventActivity::GetNextActivityDuration(int64_t serverTime, int64_t& start, int64_t& end,
                                            const date::time_zone* zone) const {
  start = 0;
  end = 0;
  if (IsEmpty(Activities)) return false;
  LocalTime now = ConvertUnixTimestampToLocalDateTime(serverTime, zone);
  LocalDays today = Today(now);
  LocalTime bestStart = now, bestEnd = now;
  bool found = false;
  for (const auto& a : *Activities) {
    if (!a) continue;
    const int32_t sd = a->StartDay, ed = a->EndDay;
    LocalTime s, e;
    switch (a->ActivityType) {
      case ActivityDTO::Always:
      // Either type ends the whole query, even when an earlier entry had already given a window;
      // start and end are still 0 then.
      case ActivityDTO::Custom: return false;
      case ActivityDTO::Daily: {
        if (!HasTextWindow(*a)) continue;
        DailyBounds(*a, now, s, e);
        // Today's start has been reached, so the next one is tomorrow's. A start exactly at now
        // counts as reached.
        if (s <= now) {
          s += days(1);
          e += days(1);
        }
        CapDuration(s, e, zone);
        // The earliest daily start wins among the daily windows.
        if (found && bestStart <= s) continue;
        break;
      }
      case ActivityDTO::Weekly: {
        if (!HasTextWindow(*a) || sd < 1 || sd > ed || ed > 7) continue;
        const int32_t w = IsoWeekDay(now);
        s = today + TimeOfDay(a->StartTime);
        e = today + TimeOfDay(a->EndTime);
        // A window whose start is still ahead today opens today, not in a week.
        if (sd < w || (sd == w && now - today >= TimeOfDay(a->StartTime))) {
          // Today is offset 0. For Monday (1) to Wednesday (3) asked on Friday (5), the start
          // moves 1 - 5 + 7 = 3 days and the end 3 - 5 + 7 = 5 days.
          s += days(sd - w + 7);
          e += days(ed > w ? ed - w : ed - w + 7);
        } else {
          s += days(sd - w);
          e += days(ed - w);
        }
        // Asked inside an open window the end above is this week's: the next
        // window ends in the week it starts.
        if (e < s) e = Today(s) + days(ed - sd) + TimeOfDay(a->EndTime);
        if (e <= s) continue;  // same day, end not after start: never open
        break;
      }
      case ActivityDTO::Monthly: {
        // A start day of at most 27 exists in every month, so moving the start on by a month never
        // changes its day.
        if (!HasTextWindow(*a) || sd < 1 || sd > 27 || ed < sd || ed > 31) continue;
        const int32_t d = DayOfMonth(now);
        const int32_t n = DaysInMonth(now);
        // Days from today to the end day, which is cut to the month's last day: an EndDay of 31
        // asked on 10 April gives 30 - 10 = 20.
        const int32_t offset = std::min(ed, n) - d;
        s = today + TimeOfDay(a->StartTime);
        e = today + TimeOfDay(a->EndTime);
        if (sd < d || (sd == d && now - today >= TimeOfDay(a->StartTime))) {
          // Goes to the start day of this month first, then one month on. For days 5 to 20 asked
          // on 10 March, s is 5 April while e is still 20 March; the check further down moves e to
          // 20 April.
          s = AddOneMonth(s + days(sd - d));
          e = ed > d ? e + days(offset) : AddOneMonth(e + days(offset));
        } else {
          s += days(sd - d);
          // The start is today or later here, so the end day cannot lie before today; an offset of
          // 0 leaves e on today.
          if (offset >= 1) e += days(offset);
        }
        // As for weekly windows: the end of the month the next window starts in.
        if (e < s) e = Today(s) + days(std::min(ed, DaysInMonth(s)) - sd) + TimeOfDay(a->EndTime);
        if (e <= s) continue;
        break;
      }
      default: continue;
    }
    bestStart = s;
    bestEnd = e;
    found = true;
  }
  if (!found) return false;
  start = ConvertLocalDateTimeToUnixTimestamp(bestStart, zone);
  end = ConvertLocalDateTimeToUnixTimestamp(bestEnd, zone);
  return true;
}

// The limits are Unix seconds, so local bounds are converted, capped and converted back with the
// same zone.
void EventActivity::CapDuration(LocalTime& localStart, LocalTime& localEnd, const date::time_zone* zone) const {
  int64_t s = ConvertLocalDateTimeToUnixTimestamp(localStart, zone);
  int64_t e = ConvertLocalDateTimeToUnixTimestamp(localEnd, zone);
  CapDuration(s, e);
  localStart = ConvertUnixTimestampToLocalDateTime(s, zone);
  localEnd = ConvertUnixTimestampToLocalDateTime(e, zone);
}

void EventActivity::CapDuration(int64_t& start, int64_t& end) const {
  start = CapTime(start);
  end = CapTime(end);
}

int64_t EventActivity::CapTime(int64_t time) const {
  if (time < BeginTime) time = BeginTime;
  // Applied last, so EndTime wins if the two limits contradict each other. Zero is a limit like
  // any other and does not mean unlimited.
  if (time > EndTime) time = EndTime;
  return time;
}

std::string EventActivity::ActivitiesToString() const {
  // The count includes null entries, which are listed as "null"; an absent list counts as 0.
  std::string text = "Activities Count:" + std::to_string(Activities ? Activities->size() : 0);
  if (Activities)
    for (const auto& a : *Activities) text += "\n" + (a ? a->ToString() : std::string("null"));
  return text;
}

}  // namespace Kestrix::BaseGame

KX_RECORD(Kestrix::BaseGame::EventActivity) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("EventActivity"));
  KX_FIELD("begin_time", BeginTime);
  // This is the Unix-second limit used by CapTime, not the text EndTime of a single ActivityDTO.
  KX_FIELD("end_time", EndTime);
  KX_FIELD("enable_local_time", EnableLocalTime);
  KX_FIELD("activities", Activities);
}
