/*
 * Turns the waves gathered by the base generator into trackers and hands each to LogTracker,
 * single waves first. Common waves are not logged on their own; they only fill gaps in complex
 * ones.
 */
#include "platform/analytics/ClientWaveGenerator.h"

namespace Lanternfall::Platform {

using engine::json::JsonValue;

void ClientWaveGenerator::Conjure() {
  JsonWaveGenerator::Conjure();
  for (const auto& wave : singleJsonWaveItems) LogTracker(Kestrix::BaseGame::GenericTracker(wave.name, wave.content));
  if (complexJsonWaveItems.empty()) return;
  JsonValue common = JsonValue::MakeObject();
  for (const auto& wave : commonJsonWaveItems)
    for (const auto& member : wave.content.Members())
      if (!common.Contains(member.name)) common.Set(member.name, member.value);
  // Common waves {a:1} and {a:2, b:3} with a complex {b:9} give {b:9, a:1}. The content is a copy,
  // so the stored wave stays unchanged.
  for (const auto& wave : complexJsonWaveItems) {
    JsonValue content = wave.content.IsObject() ? wave.content : JsonValue::MakeObject();
    for (const auto& member : common.Members())
      if (!content.Contains(member.name)) content.Set(member.name, member.value);
    LogTracker(Kestrix::BaseGame::GenericTracker(wave.name, std::move(content)));
  }
}

void ClientWaveGenerator::LogTracker(const Kestrix::BaseGame::GenericTracker& genericTracker) { (void)genericTracker; }

}  // namespace Lanternfall::Platform
