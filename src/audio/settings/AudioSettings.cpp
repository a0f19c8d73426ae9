/*
 * Keeps the audio groups twice: in a list, which sets their order and is what gets written, and in
 * a dictionary for lookup by name. Both share the same group objects, so a change made through a
 * lookup shows up in ToJson. FromJson fills the list alone; InitializeDictionary has to run before
 * a name can be found.
 */
#include "audio/settings/AudioSettings.h"

#include <algorithm>

#include "audio/banks/AudioJson.h"
#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"

namespace Vantorel::Audio {

using engine::json::JsonValue;

AudioSettings::AudioGroupData* AudioSettings::operator[](const std::string& name) const {
  auto it = dic.find(name);
  return it == dic.end() ? nullptr : it->second.get();
}

bool AudioSettings::Contains(const std::string& name) const { return dic.count(name) != 0; }

void AudioSettings::Add(std::shared_ptr<AudioGroupData> data) {
  if (!data) return;
  if (dic.count(data->name) != 0) {
    engine::Log::Warning("audio group '" + data->name + "' is listed twice; the second is skipped");
    return;
  }
  // Copied into the dictionary first, because the next line moves the pointer away.
  dic[data->name] = data;
  settings.push_back(std::move(data));
}

void AudioSettings::InitializeDictionary() {
  dic.clear();
  // The list is taken out and refilled through Add, which drops null entries and repeated names:
  // a, b, a comes back as a, b with the first a kept.
  std::vector<std::shared_ptr<AudioGroupData>> listed = std::move(settings);
  settings.clear();
  for (auto& group : listed) Add(std::move(group));
}

std::string AudioSettings::ToJson() const {
  JsonValue list = JsonValue::MakeArray();
  for (const auto& group : settings) {
    if (!group) continue;
    JsonValue item = JsonValue::MakeObject();
    item.Set("name", group->name);
    item.Set("bus", group->bus);
    item.Set("volumeParamName", group->volumeParamName);
    item.Set("mute", group->mute);
    item.Set("volume", group->volume);
    list.Append(std::move(item));
  }
  JsonValue root = JsonValue::MakeObject();
  root.Set("settings", std::move(list));
  return root.ToString();
}

std::shared_ptr<AudioSettings> AudioSettings::FromJson(std::string_view text) {
  using J = AudioJson;
  const JsonValue root = JsonValue::Parse(text);
  J::Object(root, "");
  auto result = std::make_shared<AudioSettings>();
  const JsonValue* list = J::Member(root, "settings");
  // A document without the list gives empty settings, not an error.
  if (!list) return result;
  J::Array(*list, "settings");
  for (size_t i = 0; i < list->Size(); ++i) {
    const std::string at = J::Index("settings", i);
    const JsonValue& item = J::Object(list->At(i), at);
    auto group = std::make_shared<AudioGroupData>();
    group->name = J::String(item, "name", at);
    group->bus = J::String(item, "bus", at);
    group->volumeParamName = J::String(item, "volumeParamName", at);
    group->mute = J::Bool(item, "mute", at, false);
    // A missing volume becomes 0.5; one out of range is pulled in, so 1.7 is read as 1 and -0.2 as
    // 0.
    group->volume = std::clamp(static_cast<float>(J::Number(item, "volume", at, 0.5)), 0.0f, 1.0f);
    // Goes to the list directly, so repeated names stay in it until InitializeDictionary runs.
    result->settings.push_back(std::move(group));
  }
  return result;
}

}  // namespace Vantorel::Audio
