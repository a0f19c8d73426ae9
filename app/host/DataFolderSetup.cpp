/*
 * Makes the folder tree, brings the device file up to date and then points the engine at the
 * result. The engine's folders are set last, so a failure in the earlier steps throws before any
 * of them has changed.
 */
#include "app/host/DataFolderSetup.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/device/DeviceInfo.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/json/JsonValue.h"

namespace Lanternfall::App {

std::string DataFolderSetup::NewDeviceId() {
  std::random_device device;
  std::string id;
  // Each draw is padded to eight digits, so 0x1f gives 0000001f and four draws give 32 digits. The
  // ninth char holds the terminator.
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    id += part;
  }
  return id;
}

void DataFolderSetup::Install(const std::filesystem::path& root, const std::filesystem::path& content,
                              const std::string& appVersion, int versionCode) {
  for (const auto& folder : {root, Persistent(root), Cache(root), Server(root)}) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The second test also catches a plain file standing where the folder should be.
    if (error || !std::filesystem::is_directory(folder)) {
      throw std::runtime_error("cannot make the data folder " + folder.string() + ": " + error.message());
    }
  }
  const std::filesystem::path device = root / kDeviceFile;
  // The id is made once per root; the build's version is written at every start.
  engine::json::JsonValue facts = engine::json::JsonValue::MakeObject();
  std::string text;
  // Facts that parse are kept along with any other keys in them; text that does not parse, or is
  // no object, leaves an empty object and so leads to a new id.
  if (engine::File::ReadAll(device, text)) {
    try {
      facts = engine::json::JsonValue::Parse(text);
    } catch (const std::exception&) {
      facts = engine::json::JsonValue::MakeObject();
    }
    if (!facts.IsObject()) facts = engine::json::JsonValue::MakeObject();
  }
  const auto* id = facts.Find("device_id");
  if (!id || !id->IsString() || id->AsString().empty()) {
    if (std::filesystem::exists(device)) {
      // A damaged file would lose the player's identity: keep it aside.
      std::error_code ignored;
      std::filesystem::rename(device, root / (std::string(kDeviceFile) + ".damaged"), ignored);
    }
    facts.Set("device_id", engine::json::JsonValue(NewDeviceId()));
  }
  facts.Set("app_version", engine::json::JsonValue(appVersion));
  facts.Set("version_code", engine::json::JsonValue(versionCode));
  std::string error;
  if (!engine::File::WriteAllAtomic(device, facts.ToString(true), &error)) {
    throw std::runtime_error("cannot write the device facts " + device.string() + ": " + error);
  }
  if (!engine::DeviceInfo::Load(device)) throw std::runtime_error("cannot read the device facts " + device.string());
  engine::DataFolders::SetPersistent(Persistent(root));
  engine::DataFolders::SetTemporaryCache(Cache(root));
  engine::DataFolders::SetReadOnlyData(content);
  // Has to follow SetPersistent, because the preferences live in the persistent folder.
  engine::PlayerPrefs::Reload();
}

}  // namespace Lanternfall::App
