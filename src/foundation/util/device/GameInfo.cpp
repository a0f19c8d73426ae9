/*
 * Answers questions about the installed app from two sources: version facts come from the engine's
 * device information, and install times from the persistent data folder. The folder is read anew
 * on each call, in nanoseconds, and the public methods scale that to their own unit.
 */
#include "foundation/util/device/GameInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/device/DeviceInfo.h"
#include "engine/io/DataFolders.h"

namespace Framework::Utils {

namespace {

// 100-nanosecond units from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// Nanoseconds since 1970 of the folder's creation; where the file system keeps
// no birth time, its last change stands in.
int64_t FolderCreationNanoseconds() {
  const std::string path = engine::DataFolders::Persistent().string();
  if (path.empty()) throw std::runtime_error("The persistent data folder is not set.");
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
    throw std::runtime_error("The persistent data folder cannot be read: " + std::string(std::strerror(errno)));
  // A successful statx call may still lack a birth time, so the returned mask decides, not the
  // return value.
  const struct statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

std::string GameInfo::Version() { return engine::DeviceInfo::appVersion(); }

int GameInfo::GetVersionCode() { return engine::DeviceInfo::appVersionCode(); }

std::string GameInfo::Build() { return std::to_string(GetVersionCode()); }

std::string GameInfo::FullBuildVersion() { return Version() + "." + Build(); }

int64_t GameInfo::GetFirstInstallTime() { return FolderCreationNanoseconds() / 1000000; }

int64_t GameInfo::InstallDateTicks() { return GetFirstInstallTime(); }

std::string GameInfo::InstallDate() { return InstallDateOf(GetFirstInstallTime()); }

std::string GameInfo::InstallDateOf(int64_t firstInstallTime) {
  int64_t seconds = firstInstallTime / 1000;
  // Division truncates toward zero, so times before 1970 need rounding down: -1 ms gives 0,
  // corrected to -1, which is 23:59:59 on 31 December 1969.
  if (firstInstallTime % 1000 < 0) --seconds;
  const time_t t = static_cast<time_t>(seconds);
  tm utc{};
  char text[64];
  // A year out of range or text that doesn't fit the buffer gives an empty string, not an
  // exception.
  if (!gmtime_r(&t, &utc) || strftime(text, sizeof text, "%c", &utc) == 0) return std::string();
  return text;
}

// One unit is 100 ns: a folder made one second after the 1970 epoch adds 10000000 to the offset.
int64_t GameInfo::GetDocumentDirectoryCreationTime() { return kUnixEpochTicks + FolderCreationNanoseconds() / 100; }

GameInfo::PackageInfo GameInfo::GetPackageInfo() {
  return PackageInfo{Version(), GetVersionCode(), GetFirstInstallTime()};
}

}  // namespace Framework::Utils
