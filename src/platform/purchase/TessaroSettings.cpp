/*
 * Keeps one process-wide copy of the service's hosts, read from a JSON file on the first call to
 * Current and reused until SetCurrent replaces it or Reset drops it. LoadFromFile reports problems
 * by throwing, and Current turns them into empty settings.
 */
#include "platform/purchase/TessaroSettings.h"

#include <optional>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "foundation/plainjson/PlainJsonRegistration.h"

KX_PLAIN_CLASS(Lanternfall::Platform::TessaroSettings) {
  KX_PLAIN("productListHost", productListHost);
  KX_PLAIN("geoRoutedHost", geoRoutedHost);
  KX_PLAIN("developmentHost", developmentHost);
}

namespace Lanternfall::Platform {

namespace {

// An empty optional means not loaded yet, which differs from loaded with no hosts.
std::optional<TessaroSettings>& Loaded() {
  static std::optional<TessaroSettings> loaded;
  return loaded;
}

}  // namespace

TessaroSettings TessaroSettings::LoadFromFile(const std::filesystem::path& path) {
  std::string text;
  if (!engine::File::ReadAll(path, text)) throw std::runtime_error("cannot read the receipt service settings " + path.string());
  std::shared_ptr<TessaroSettings> settings;
  try {
    settings = Kestrix::BaseGame::PlainJsonMapping::Deserialize<TessaroSettings>(text, {});
  } catch (const std::exception& e) {
    throw std::runtime_error("the receipt service settings " + path.string() + " cannot be read: " + e.what());
  }
  // The parse can yield null without throwing, so this check must precede the dereference.
  if (!settings) throw std::runtime_error("the receipt service settings " + path.string() + " are not an object");
  return *settings;
}

const TessaroSettings& TessaroSettings::Current() {
  auto& loaded = Loaded();
  if (!loaded) {
    const auto path = engine::DataFolders::ReadOnlyData() / "content" / "settings" / "TessaroSettings.json";
    try {
      loaded = LoadFromFile(path);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
      // The empty settings are stored like loaded ones, so later calls neither read the file nor
      // log again until Reset.
      loaded = TessaroSettings();
    }
  }
  // The reference points into the stored optional: SetCurrent changes what it shows and Reset ends
  // its life.
  return *loaded;
}

void TessaroSettings::SetCurrent(TessaroSettings settings) { Loaded() = std::move(settings); }

void TessaroSettings::Reset() { Loaded().reset(); }

}  // namespace Lanternfall::Platform
