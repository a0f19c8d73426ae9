#pragma once
#include <filesystem>
#include <string>

namespace Lanternfall::App {

// The game's data folders below one root: the device facts (a device id made
// once per root, so a fresh root is a new player), the persistent folder
// (preferences, saves, installed content), the cache and the local game
// server's store. Installs them into the engine.
class DataFolderSetup {
 public:
  static constexpr const char* kDeviceFile = "device.json";

  // Makes the folders and brings the device facts up to this build's
  // version; throws std::runtime_error when the root cannot be used.
  static void Install(const std::filesystem::path& root, const std::filesystem::path& content,
                      const std::string& appVersion = kAppVersion, int versionCode = kVersionCode);

  // This build of the game, as the game server is told.
  static constexpr const char* kAppVersion = LNF_GAME_VERSION;
  static constexpr int kVersionCode = LNF_GAME_VERSION_CODE;

  static std::filesystem::path Persistent(const std::filesystem::path& root) { return root / "player"; }
  static std::filesystem::path Cache(const std::filesystem::path& root) { return root / "cache"; }
  static std::filesystem::path Server(const std::filesystem::path& root) { return root / "server"; }

  // A new random device id: 32 lower-case hex digits.
  static std::string NewDeviceId();
};

}  // namespace Lanternfall::App
