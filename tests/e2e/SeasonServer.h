#pragma once
// The local game server in the test's own process, serving the shipped
// season over a fresh data folder: its clock and fault switches belong to the
// test, so it outlives a killed game and sees the next run of the same player.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/world/GameData.h"
#include "server/GameServer.h"
#include "server/ServerRecords.h"

namespace e2e {

// The content sources, the settings and the record registry, once per process.
void PrepareProcess();
std::filesystem::path SourceContentDir();
// A fresh folder for one test's data, removed with it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// What a test reads and changes of a server's players, in-process.
class ServerPlayers {
 public:
  explicit ServerPlayers(LnF::Server::GameServer& server) : server(server) {}

  // The one profile a single game made here; empty while there is none.
  // Throws std::runtime_error when there are several.
  std::string OnlyProfileId() const;
  // The profile as the server holds it, and as its file holds it; null when unknown.
  std::shared_ptr<LnF::Server::ServerProfileRecord> Profile(const std::string& profileId) const;
  std::shared_ptr<LnF::Server::ServerProfileRecord> StoredProfile(const std::string& profileId) const;
  // One record of the profile's player data; null when it has none of that key.
  template <class T>
  std::shared_ptr<T> Record(const std::string& profileId, const std::string& key) const {
    return std::dynamic_pointer_cast<T>(RecordOf(profileId, key));
  }
  // Changes the stored player data while no game is connected (a player
  // whose energy ran low, say); the next login hands it out.
  void EditPlayerData(const std::string& profileId,
                      const std::function<void(LnF::Server::ServerProfileRecord&)>& edit) const;
  // Until the stored profiles stop changing (a killed game's last requests
  // are answered), at most limitMs.
  void Settle(int limitMs = 5000) const;

 private:
  std::shared_ptr<Kestrix::BaseGame::GameData> RecordOf(const std::string& profileId, const std::string& key) const;
  std::string StoredTexts() const;

  LnF::Server::GameServer& server;
};

class SeasonServer {
 public:
  // A late morning, UTC: the daily refill (at 00:00 UTC) is hours away.
  static constexpr int64_t kStartTime = 1798192800;  // 2026-12-25 10:00:00 UTC

  explicit SeasonServer(const std::filesystem::path& dataDir,
                        std::function<void(LnF::Server::ServerOptions&)> tune = nullptr);
  ~SeasonServer();

  std::string Url() const { return server->RootUrl(); }
  LnF::Server::GameServer& Server() { return *server; }
  LnF::Server::FaultSwitches& Faults() { return server->Faults(); }
  ServerPlayers Players() { return ServerPlayers(*server); }

  int64_t Now() const { return now.load(); }
  void SetNow(int64_t unixSeconds) { now = unixSeconds; }

 private:
  std::atomic<int64_t> now{kStartTime};
  std::unique_ptr<LnF::Server::GameServer> server;
};

}  // namespace e2e
