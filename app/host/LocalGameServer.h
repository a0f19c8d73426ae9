#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace LnF::Server {
class GameServer;
}

namespace Lanternfall::App {

// The local game server, run in this process on a free loopback port, with
// its store in the data root's server folder and the content's settings,
// configuration and shop ("shop.json" beside the configuration document).
class LocalGameServer {
 public:
  // Throws std::runtime_error when it cannot start.
  LocalGameServer(const std::filesystem::path& store, const std::filesystem::path& settingsFile,
                  const std::filesystem::path& configDocument);
  ~LocalGameServer();
  LocalGameServer(const LocalGameServer&) = delete;
  LocalGameServer& operator=(const LocalGameServer&) = delete;

  std::string RootUrl() const;
  LnF::Server::GameServer& server() { return *server_; }
  void Stop();

 private:
  std::unique_ptr<LnF::Server::GameServer> server_;
};

}  // namespace Lanternfall::App
