#pragma once
// A small game for the server's tests: one "Wallet" record, a rules
// configuration and two replay actions whose handlers live in the game's
// namespace, plus a client that speaks the wire protocol with cpp-httplib.
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/actions/ActionItem.h"
#include "foundation/world/DataProxy.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/config/GameConfigBase.h"
#include "foundation/world/GameData.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "server/GameServer.h"

namespace server_test {

using Kestrix::BaseGame::Nullable;

struct Wallet : Kestrix::BaseGame::GameData {
  int64_t coins = 0;
  Nullable<std::vector<int32_t>> draws = std::vector<int32_t>();
  int64_t lastTime = 0;
};

class WalletProxy : public Kestrix::BaseGame::DataProxy {
 public:
  void AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> data) override {
    wallet = std::dynamic_pointer_cast<Wallet>(std::move(data));
  }
  std::shared_ptr<Kestrix::BaseGame::GameData> GetGameData() const override { return wallet; }
  std::shared_ptr<Wallet> wallet = std::make_shared<Wallet>();
};

class TestRulesConfig : public Kestrix::BaseGame::GameConfigBase {
 public:
  int32_t startCoins = 100;
};

// Adds the amount and a draw below 100 from the session's generator.
struct EarnCoins : Kestrix::BaseGame::ReplayAction {
  int32_t amount = 0;
};
// Spends everything, then refuses: the server must keep the data from before.
struct BreakWallet : Kestrix::BaseGame::ReplayAction {};

class WalletFactory : public Kestrix::BaseGame::PlayerDataFactory {
 public:
  std::vector<std::string> GetProxyTypes() override { return {"Wallet"}; }
  std::shared_ptr<Kestrix::BaseGame::DataProxy> CreateProxy(const std::string& type) override;
  void InitNewPlayerData(const std::string& profileId, Kestrix::BaseGame::PlayerData& playerData,
                         const std::shared_ptr<Kestrix::BaseGame::GameConfigCollection>& configs,
                         const std::shared_ptr<Kestrix::BaseGame::IRandom>& random, int64_t actionTime,
                         const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wake) override;
};

// The deployment settings of the content, so no secret is written in a test.
std::shared_ptr<const Kestrix::BaseGame::DeploymentSettings> Settings();
std::filesystem::path NewDataDir();
std::string ReadText(const std::filesystem::path& path);
// A record's text form.
std::string Text(const Kestrix::BaseGame::SerializableDataBase& record);

struct Item {
  std::shared_ptr<Kestrix::BaseGame::BaseAction> action;
  int64_t time = 0;
  int64_t sequence = 0;
};
std::shared_ptr<EarnCoins> Earn(int32_t amount);

struct Login {
  std::shared_ptr<Kestrix::BaseGame::RunActionResponseDTO> reply;
  std::shared_ptr<Kestrix::BaseGame::LoginResponseDTO> login;  // null when refused
  int32_t code = 0;                                             // the reply's error code
};

// Posts as the client does: signed bodies and its headers.
class WireClient {
 public:
  explicit WireClient(int port, std::string salt = Settings()->RequestSalt());

  Login LoginAs(const std::string& deviceId, int32_t platform = 6,
                Nullable<std::vector<std::shared_ptr<Kestrix::BaseGame::GameConfigSignature>>> hashes = std::nullopt);
  // The raw exchange, for refusals and faults.
  httplib::Result Post(const std::string& path, const std::string& body, httplib::Headers headers);
  httplib::Headers LoginHeaders(const std::string& body, const std::string& token) const;
  std::string BatchBody(const std::string& sessionId, const std::vector<Item>& items) const;
  httplib::Headers BatchHeaders(const std::string& body, const std::string& sessionId, const std::string& channel) const;
  // One batch; null when the answer is not a batch reply.
  std::shared_ptr<Kestrix::BaseGame::RunActionResponseDTO> Send(const std::string& sessionId,
                                                                const std::vector<Item>& items,
                                                                const std::string& channel = "OrderPlayer");
  // The item codes of a reply.
  static std::vector<int32_t> Codes(const Kestrix::BaseGame::RunActionResponseDTO& reply);

  httplib::Client http;
  std::string salt;
};

// A started server over a fresh data folder with the test rules.
class ServerFixture {
 public:
  // The test rules and the wallet factory, unless told otherwise.
  ServerFixture();
  // A clock of its own replaces the fixture's "now" (read from the server's threads).
  ServerFixture(std::filesystem::path configDocument, std::shared_ptr<Kestrix::BaseGame::PlayerDataFactory> factory,
                std::function<int64_t()> clock = nullptr);
  // The test rules with the server's options changed by tune (its bounds, say).
  explicit ServerFixture(std::function<void(LnF::Server::ServerOptions&)> tune);
  ~ServerFixture();
  LnF::Server::ServerOptions Options() const;
  void Restart();
  WireClient Client() const { return WireClient(server->Port()); }
  // What the store holds of a profile: its file with its journal replayed.
  std::string StoredText(const std::string& profileId) const;
  std::shared_ptr<Wallet> StoredWallet(const std::string& profileId) const;

  std::filesystem::path dataDir;
  std::filesystem::path configDocument;
  std::function<int64_t()> clock;
  std::function<void(LnF::Server::ServerOptions&)> tune;
  int64_t now = 1700000000;
  std::unique_ptr<LnF::Server::GameServer> server;
};

}  // namespace server_test
