#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes. Safe to call from worker threads. On failure the
// functions answer false and, when asked, describe the failure in *error.
class File {
 public:
  static bool ReadAll(const std::filesystem::path& path, std::string& out,
                      std::string* error = nullptr);
  // Writes a temporary file beside the target, flushes it to disk and renames it
  // over the target, so a crash leaves either the old or the new content, never
  // a mix. Missing parent folders are created.
  static bool WriteAllAtomic(const std::filesystem::path& path, std::string_view data,
                             std::string* error = nullptr);
  static bool Exists(const std::filesystem::path& path);
  // Whether two stats are of the same file unchanged between them (device,
  // inode, size and change time): a writer's way to tell that a file is still
  // the one it left there.
  static bool SameFile(const struct stat& a, const struct stat& b);
  // Removes, from the folder itself (not below it), the temporaries that
  // atomic writes of processes no longer running left behind when they were
  // interrupted; this process's own are kept. Answers how many went.
  static int RemoveOrphanedTemporaries(const std::filesystem::path& folder);
};

}  // namespace engine
