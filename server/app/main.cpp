// lnf-server --port N --data DIR --settings FILE [--config FILE] [--development]
// Serves the game's protocol on 127.0.0.1 until interrupted. The configuration
// defaults to the content's index document beside the settings file's folder;
// the shop is "shop.json" beside the configuration (none when it is missing).
// Only --development replays the developer action Cheat.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <pthread.h>

#include "foundation/base/DeploymentSettings.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "server/GameServer.h"
#include "server/GameRules.h"
#include "server/ShopDocument.h"

namespace {

int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "lnf-server: " << problem << "\n";
  std::cerr << "usage: lnf-server --port N --data DIR --settings FILE [--config FILE] [--development]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string port, data, settings, config;
  bool development = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--development") {
      development = true;
      continue;
    }
    std::string* target = arg == "--port" ? &port : arg == "--data" ? &data : arg == "--settings" ? &settings
                        : arg == "--config" ? &config : nullptr;
    if (!target) return Usage("unknown argument " + arg);
    if (i + 1 >= argc) return Usage(arg + " needs a value");
    *target = argv[++i];
  }
  if (port.empty() || data.empty() || settings.empty()) return Usage("");
  char* end = nullptr;
  long portNumber = std::strtol(port.c_str(), &end, 10);
  if (*end != '\0' || portNumber < 0 || portNumber > 65535) return Usage("the port must be 0 to 65535");

  // Signals are taken by sigwait below, not by whichever thread they hit.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
    auto shared = std::make_shared<const Kestrix::BaseGame::DeploymentSettings>(
        Kestrix::BaseGame::DeploymentSettings::LoadFromFile(settings));
    Kestrix::BaseGame::DeploymentSettings::SetCurrent(*shared);
    LnF::Server::GameRules::Install();

    LnF::Server::ServerOptions options;
    options.dataDir = data;
    options.settings = shared;
    options.port = static_cast<int>(portNumber);
    options.development = development;
    options.configDocument =
        config.empty() ? std::filesystem::path(settings).parent_path().parent_path() / "GameConfig" / "config_all.json"
                       : std::filesystem::path(config);
    options.shopDocument = options.configDocument.parent_path() / LnF::Server::ShopDocument::kFileName;
    LnF::Server::GameServer server(options);
    server.Start();
    if (development) std::cerr << "lnf-server: development mode: the developer action Cheat is replayed" << std::endl;
    std::cout << "lnf-server listening on " << server.RootUrl() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "lnf-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
