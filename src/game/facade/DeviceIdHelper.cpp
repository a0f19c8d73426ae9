/*
 * Answers with the id kept in the player preferences; when none is kept, it asks the platform
 * service, then the engine, and stores the id it got.
 */
#include "game/facade/DeviceIdHelper.h"

#include <exception>
#include <stdexcept>

#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/facade/FacadeServices.h"

namespace Lanternfall {

std::string DeviceIdHelper::GetDeviceId() {
  std::string stored = engine::PlayerPrefs::GetString(DeviceIdKey);
  if (!stored.empty()) return stored;

  std::string id;
  try {
    auto& platform = Data::FacadeServices::Current().platform;
    // Thrown inside the try so that an absent service takes the same logged fallback as a failing
    // one.
    if (!platform) throw std::runtime_error("no services library");
    id = platform->ServicesDeviceId();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GetDeviceId: the services library gave no device id (") + e.what() +
                       "), the device's own identifier is used");
  } catch (...) {
    engine::Log::Error("GetDeviceId: the services library gave no device id, the device's own identifier is used");
  }
  // Also covers a library that answers with an empty id without throwing; nothing is logged then.
  if (id.empty()) id = engine::DeviceInfo::deviceId();
  if (id.empty()) return id;
  engine::PlayerPrefs::SetString(DeviceIdKey, id);
  engine::PlayerPrefs::Save();
  return id;
}

}  // namespace Lanternfall
