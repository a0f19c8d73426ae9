#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Facts about the device and the installed app. On a phone the platform gives
// them; here they come from a JSON settings file the launcher names:
//   {"model": "...", "operating_system": "...", "system_language": "English",
//    "device_id": "...", "advertising_id": "...", "app_version": "1.0.0",
//    "version_code": 1, "processor_count": 8, "package_name": "..."}
// Keys left out keep their defaults: model "PC", the kernel's name and release,
// "English", the machine id of /etc/machine-id, no advertising id, version "" and
// code 0, the machine's processor count, no package name. Thread-safe.
class DeviceInfo {
 public:
  // False (with a warning logged) when the file is missing or not such an object;
  // the facts then keep their defaults. A key of the wrong type is skipped with a warning.
  static bool Load(const std::filesystem::path& path);
  static void Reset();

  static std::string model();
  static std::string operatingSystem();
  // The platform's language name ("English", "French", "ChineseSimplified", ...).
  static std::string systemLanguage();
  static std::string deviceId();
  static std::string advertisingId();
  static std::string appVersion();
  static int appVersionCode();
  // The app's package identifier.
  static std::string packageName();
  static int processorCount();
};

}  // namespace engine
