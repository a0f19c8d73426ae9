/*
 * Turns the JSON of a settings asset into typed notification entries, kept in the order of the
 * list. Read checks the outer shape and hands each object to Entry, which picks the entry's type
 * and overwrites a default only when the field is there.
 */
#include "flow/start/NotificationConfigReader.h"

#include "engine/device/Log.h"
#include "foundation/util/device/NormalNotificationData.h"
#include "foundation/util/device/RandomMessageNotificationData.h"

namespace Lanternfall {

namespace {

using engine::json::JsonValue;

std::shared_ptr<Framework::Utils::NotificationData> Entry(const JsonValue& item) {
  std::shared_ptr<Framework::Utils::NotificationData> entry;
  // The type is chosen by shape: a "randomList" that is no array falls through to the
  // single-message entry. Inside the array, items that are no strings are dropped.
  if (const JsonValue* list = item.Find("randomList"); list && list->IsArray()) {
    auto random = std::make_shared<Framework::Utils::RandomMessageNotificationData>();
    for (const JsonValue& text : list->Items())
      if (text.IsString()) random->randomList.push_back(text.AsString());
    entry = random;
  } else {
    auto normal = std::make_shared<Framework::Utils::NormalNotificationData>();
    if (const JsonValue* message = item.Find("message"); message && message->IsString())
      normal->message = message->AsString();
    entry = normal;
  }
  // The sign is checked before the cast, since -1 would become 4294967295 hours as an unsigned
  // value.
  if (const JsonValue* hours = item.Find("deltaHours"); hours && hours->IsNumber() && hours->AsInt64() >= 0)
    entry->deltaHours = static_cast<uint32_t>(hours->AsInt64());
  if (const JsonValue* repeat = item.Find("isRepeatable")) entry->isRepeatable = repeat->AsBool();
  if (const JsonValue* unit = item.Find("repeatInterval"); unit && unit->IsNumber())
    entry->repeatInterval = static_cast<Framework::Utils::CalendarUnit>(unit->AsInt64());
  return entry;
}

}  // namespace

Framework::Utils::NotificationConfig NotificationConfigReader::Read(const engine::SettingsAsset& asset) {
  Framework::Utils::NotificationConfig config;
  const JsonValue* list = asset.data().Find("notifications");
  // A missing or misshapen list gives an empty configuration, not an error.
  if (!list || !list->IsArray()) return config;
  for (const JsonValue& item : list->Items()) {
    if (!item.IsObject()) {
      engine::Log::Warning("NotificationConfig: an entry that is no object is skipped");
      continue;
    }
    config.notifications.push_back(Entry(item));
  }
  return config;
}

}  // namespace Lanternfall
