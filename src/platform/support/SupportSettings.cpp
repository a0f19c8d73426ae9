/*
 * Reads the support contacts and hosts from a JSON file and keeps one set for the whole process.
 * Current loads it on first use, SetCurrent replaces it, and Reset empties it so that the next
 * Current reads the file again. LoadFromFile throws on bad input, while Current logs the error and
 * falls back to default settings.
 */
#include "platform/support/SupportSettings.h"

#include <optional>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

namespace {

std::optional<SupportSettings>& Loaded() {
  static std::optional<SupportSettings> loaded;
  return loaded;
}

}  // namespace

SupportSettings SupportSettings::LoadFromFile(const std::filesystem::path& path) {
  std::string text;
  if (!engine::File::ReadAll(path, text)) throw std::runtime_error("cannot read the support settings " + path.string());
  engine::json::JsonValue root;
  try {
    root = engine::json::JsonValue::Parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error("the support settings " + path.string() + " are not JSON: " + e.what());
  }
  if (!root.IsObject()) throw std::runtime_error("the support settings " + path.string() + " are not an object");
  SupportSettings settings;
  const std::pair<const char*, std::string*> fields[] = {
      {"supportMail", &settings.supportMail},
      {"publicSupportSite", &settings.publicSupportSite},
      {"serviceHost", &settings.serviceHost},
      {"legalPagesHost", &settings.legalPagesHost},
      {"staticContentHost", &settings.staticContentHost},
  };
  // A missing key keeps the member's default and unknown keys are ignored, but a value of another
  // type rejects the whole file.
  for (const auto& [key, field] : fields) {
    const auto* value = root.Find(key);
    if (!value) continue;
    if (!value->IsString())
      throw std::runtime_error(std::string("the support settings' \"") + key + "\" is not a text in " + path.string());
    *field = std::string(value->AsString());
  }
  return settings;
}

// The returned reference points into the shared slot, so it must not be used after Reset.
const SupportSettings& SupportSettings::Current() {
  auto& loaded = Loaded();
  if (!loaded) {
    const auto path = engine::DataFolders::ReadOnlyData() / "content" / "settings" / "SupportSettings.json";
    try {
      loaded = LoadFromFile(path);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
      // Storing the defaults means a failed load is logged once and not retried on each call.
      loaded = SupportSettings();
    }
  }
  return *loaded;
}

void SupportSettings::SetCurrent(SupportSettings settings) { Loaded() = std::move(settings); }

void SupportSettings::Reset() { Loaded().reset(); }

}  // namespace Lanternfall::Platform
