#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Kestrix::BaseGame {
class DeploymentSettings;
class GameConfigCollection;
}  // namespace Kestrix::BaseGame

namespace LnF::Server {

struct ServerOptions {
  // Profiles (and the recorded traps) live here.
  std::filesystem::path dataDir;
  // The secrets shared with the client; required.
  std::shared_ptr<const Kestrix::BaseGame::DeploymentSettings> settings;
  // The configuration index document the client ships ("config_all.json").
  // Empty: the configurations given below, else every configuration's defaults.
  std::filesystem::path configDocument;
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs;
  std::string configVersion = "1";
  // 0 picks a free port. The server only ever binds 127.0.0.1.
  int port = 0;
  // Unix seconds; the system clock when empty.
  std::function<int64_t()> clock;
  // How far an action's time may run ahead of the server clock, in seconds;
  // the client's clock is the server's time at login plus local seconds.
  int64_t actionTimeAhead = 300;
  size_t maxBodyBytes = 8 * 1024 * 1024;
};

}  // namespace LnF::Server
