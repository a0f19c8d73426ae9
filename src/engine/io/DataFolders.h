#pragma once
#include <filesystem>

namespace engine {

// The app's three data folders, set by the launcher or a test before use.
// Workers read files below them too, so access is locked. Unset folders are empty paths.
class DataFolders {
 public:
  static void SetPersistent(std::filesystem::path path);
  static void SetTemporaryCache(std::filesystem::path path);
  static void SetReadOnlyData(std::filesystem::path path);

  // Written by the game and kept across runs (saves, preferences, installed content).
  static std::filesystem::path Persistent();
  // Scratch space the system may clear between runs.
  static std::filesystem::path TemporaryCache();
  // The read-only data shipped inside the app (built-in content zips).
  static std::filesystem::path ReadOnlyData();
};

}  // namespace engine
