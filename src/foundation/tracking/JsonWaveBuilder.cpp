/*
 * Gathers one wave at a time and moves it into a list owned elsewhere when Build is called. Adders
 * go through AddIfAbsent, so a repeated key is ignored until Build starts the next wave.
 */
#include "foundation/tracking/JsonWaveBuilder.h"

#include "engine/text/NumberText.h"

namespace Kestrix::BaseGame {

using engine::json::JsonValue;

// Keeps the list's address, so the list must outlive the builder and stay where it is.
JsonWaveBuilder::JsonWaveBuilder(std::vector<JsonWaveGenerator::JsonWaveItem>& waveItemList)
    : WaveItemList(&waveItemList) {}

void JsonWaveBuilder::Build() {
  // The name is copied but the content is moved out, which is why a new object must follow before
  // the next add. Adding "a" as 1, building, then adding "a" as 2 and building gives two items of
  // the same name.
  WaveItemList->push_back({WaveName, std::move(WaveContent)});
  WaveContent = JsonValue::MakeObject();
}

IWaveBuilder& JsonWaveBuilder::AddName(std::string_view name) {
  WaveName = std::string(name);
  return *this;
}

IWaveBuilder& JsonWaveBuilder::AddNumber(std::string_view key, std::string_view text) {
  AddIfAbsent(key, JsonValue(StringToInt(text)));
  return *this;
}

IWaveBuilder& JsonWaveBuilder::AddNumber(std::string_view key, int32_t value) {
  AddIfAbsent(key, JsonValue(value));
  return *this;
}

IWaveBuilder& JsonWaveBuilder::AddNumber(std::string_view key, int64_t value) {
  AddIfAbsent(key, JsonValue(value));
  return *this;
}

IWaveBuilder& JsonWaveBuilder::AddString(std::string_view key, std::string_view text) {
  AddIfAbsent(key, JsonValue(text));
  return *this;
}

IWaveBuilder& JsonWaveBuilder::AddFloat(std::string_view key, float value) {
  AddIfAbsent(key, JsonValue(value));
  return *this;
}

int32_t JsonWaveBuilder::StringToInt(std::string_view text) { return engine::text::ParseInt32(text).value_or(0); }

void JsonWaveBuilder::AddIfAbsent(std::string_view key, JsonValue value) {
  if (!WaveContent.Contains(key)) WaveContent.Set(key, std::move(value));
}

}  // namespace Kestrix::BaseGame
