/*
 * Fills a tracker's JSON content through chained calls. The typed adders wrap their value as JSON
 * and pass it to AddParameter, the one place where content is written, so the first-value rule
 * holds for all of them.
 */
#include "foundation/tracking/GenericTracker.h"

#include "engine/text/NumberText.h"

namespace Kestrix::BaseGame {

using engine::json::JsonValue;

GenericTracker GenericTracker::NewTracker(std::string name) { return GenericTracker(std::move(name)); }

GenericTracker::GenericTracker(std::string name) : TrackerName(std::move(name)) {}

GenericTracker::GenericTracker(std::string name, JsonValue content)
    : TrackerName(std::move(name)), TrackerContent(std::move(content)) {}

GenericTracker& GenericTracker::AddNumber(std::string_view key, std::string_view text) {
  // Text that does not parse still takes the key: "abc" stores 0, and a later AddNumber with 7
  // under that key changes nothing.
  return AddParameter(key, JsonValue(StringToInt(text)));
}

GenericTracker& GenericTracker::AddNumber(std::string_view key, int32_t value) {
  return AddParameter(key, JsonValue(value));
}

GenericTracker& GenericTracker::AddNumber(std::string_view key, int64_t value) {
  return AddParameter(key, JsonValue(value));
}

GenericTracker& GenericTracker::AddString(std::string_view key, std::string_view text) {
  return AddParameter(key, JsonValue(text));
}

GenericTracker& GenericTracker::AddFloat(std::string_view key, float value) {
  return AddParameter(key, JsonValue(value));
}

GenericTracker& GenericTracker::AddParameter(std::string_view key, JsonValue value) {
  if (!HasKey(key)) TrackerContent.Set(key, std::move(value));
  // Returned even when the value was dropped, so a chain can't tell; call HasKey beforehand to
  // find out.
  return *this;
}

bool GenericTracker::HasKey(std::string_view key) const { return TrackerContent.Contains(key); }

int32_t GenericTracker::StringToInt(std::string_view text) { return engine::text::ParseInt32(text).value_or(0); }

}  // namespace Kestrix::BaseGame
