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
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    id += part;
  }
  return id;
}

void DataFolderSetup::Install(const std::filesystem::path& root, const std::filesystem::path& content) {
  for (const auto& folder : {root, Persistent(root), Cache(root), Server(root)}) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
      throw std::runtime_error("cannot make the data folder " + folder.string() + ": " + error.message());
    }
  }
  const std::filesystem::path device = root / kDeviceFile;
  if (!std::filesystem::exists(device)) {
    engine::json::JsonValue facts = engine::json::JsonValue::MakeObject();
    facts.Set("device_id", engine::json::JsonValue(NewDeviceId()));
    std::string error;
    if (!engine::File::WriteAllAtomic(device, facts.ToString(true), &error)) {
      throw std::runtime_error("cannot write the device facts " + device.string() + ": " + error);
    }
  }
  if (!engine::DeviceInfo::Load(device)) throw std::runtime_error("cannot read the device facts " + device.string());
  engine::DataFolders::SetPersistent(Persistent(root));
  engine::DataFolders::SetTemporaryCache(Cache(root));
  engine::DataFolders::SetReadOnlyData(content);
  engine::PlayerPrefs::Reload();
}

}  // namespace Lanternfall::App
