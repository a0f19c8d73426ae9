#pragma once
// The local game server: the game's wire protocol over HTTP on 127.0.0.1,
// replaying actions with the game's own rules. Tests start it in-process;
// lnf-server runs it on its own.
#include <memory>
#include <string>

#include "server/FaultSwitches.h"
#include "server/GuardedHttpServer.h"
#include "server/PlayerService.h"
#include "server/ServerOptions.h"

namespace LnF::Server {

class GameServer {
 public:
  // Opens the data folder and loads the configuration; throws std::runtime_error.
  explicit GameServer(ServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds 127.0.0.1 on the options' port (0: a free one) and serves on a
  // thread of its own; throws std::runtime_error when the port cannot be had.
  void Start();
  // Answers what is in flight, then closes; safe to call twice.
  void Stop();
  bool Running() const;
  int Port() const { return port; }
  // "http://127.0.0.1:<port>", the root the client appends its paths to.
  std::string RootUrl() const;

  FaultSwitches& Faults() { return faults; }
  PlayerService& Service() { return *service; }

 private:
  struct Http;
  std::unique_ptr<PlayerService> service;
  FaultSwitches faults;
  std::unique_ptr<Http> http;
  int port = 0;
  int requestedPort = 0;
  HttpLimits limits;
  size_t maxTrapBytes = 0;
};

}  // namespace LnF::Server
