#pragma once
#include <cstdint>
#include <string>

namespace Framework::Utils {

// Facts of the installed application, from the device facts of the engine.
class GameInfo {
 public:
  struct PackageInfo {
    std::string versionName;
    int versionCode = 0;
    // Milliseconds since 1970-01-01 UTC.
    int64_t firstInstallTime = 0;
  };

  static std::string Version();
  static int GetVersionCode();
  // The version code as decimal text.
  static std::string Build();
  // Version + "." + version code.
  static std::string FullBuildVersion();
  // The app's data is made at its first start, so the first install is taken
  // to be the creation of the persistent data folder. Throws std::runtime_error
  // when that folder is not set or cannot be read.
  static int64_t GetFirstInstallTime();
  static int64_t InstallDateTicks();
  // The first-install time as a UTC date and time in the C library's default
  // format ("Thu Jan  1 00:00:00 1970").
  static std::string InstallDate();
  static std::string InstallDateOf(int64_t firstInstallTime);
  // Creation time (UTC) of the persistent data folder, in 100-nanosecond
  // units since 0001-01-01. Throws as GetFirstInstallTime.
  static int64_t GetDocumentDirectoryCreationTime();
  static PackageInfo GetPackageInfo();
};

}  // namespace Framework::Utils
