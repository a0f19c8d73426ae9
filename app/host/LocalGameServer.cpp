#include "app/host/LocalGameServer.h"

#include "foundation/base/DeploymentSettings.h"
#include "server/GameRules.h"
#include "server/GameServer.h"
#include "server/ShopDocument.h"

namespace Lanternfall::App {

LocalGameServer::LocalGameServer(const std::filesystem::path& store, const std::filesystem::path& settingsFile,
                                 const std::filesystem::path& configDocument) {
  LnF::Server::GameRules::Install();
  LnF::Server::ServerOptions options;
  options.dataDir = store;
  options.settings = std::make_shared<const Kestrix::BaseGame::DeploymentSettings>(
      Kestrix::BaseGame::DeploymentSettings::LoadFromFile(settingsFile));
  options.configDocument = configDocument;
  options.shopDocument = configDocument.parent_path() / LnF::Server::ShopDocument::kFileName;
  options.port = 0;
  // One game on loopback opens a few connections; the server makes a worker
  // per connection it may hold up front, and joins them all when it stops.
  options.maxConnections = 16;
  server_ = std::make_unique<LnF::Server::GameServer>(options);
  server_->Start();
}

LocalGameServer::~LocalGameServer() { Stop(); }

std::string LocalGameServer::RootUrl() const { return server_->RootUrl(); }

void LocalGameServer::Stop() {
  if (server_) server_->Stop();
}

}  // namespace Lanternfall::App
