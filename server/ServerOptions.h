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
  // The shop it sells from (ShopDocument); empty or a file that does not
  // exist: no shop.
  std::filesystem::path shopDocument;
  // 0 picks a free port. The server only ever binds 127.0.0.1.
  int port = 0;
  // Unix seconds; the system clock when empty.
  std::function<int64_t()> clock;
  // How far an action's time may run ahead of the server clock, in seconds;
  // the client's clock is the server's time at login plus local seconds.
  int64_t actionTimeAhead = 300;

  // Replays the developer action Cheat; otherwise it is refused (0x1006).
  bool development = false;

  // What one client may hold of the server. A body is bounded after
  // decoding (gzip and chunked bodies included); a request must arrive whole,
  // headers and body, within requestReadSeconds of its first byte; a kept-open
  // connection idles keepAliveSeconds at most and carries keepAliveRequests.
  size_t maxBodyBytes = 8 * 1024 * 1024;
  double requestReadSeconds = 10;
  double keepAliveSeconds = 5;
  size_t keepAliveRequests = 1000;
  size_t maxConnections = 128;

  // Exception traps come before any login, so they are bounded instead of signed.
  size_t maxTrapBytes = 64 * 1024;
  double trapsPerSecond = 20;
  size_t trapBurst = 40;
  size_t trapFileBytes = 4 * 1024 * 1024;  // then "traps.jsonl" rolls over to "traps.1.jsonl"
  size_t trapWindow = 100;                 // the latest ones kept in memory
  // The latest trackers (Track actions) received, kept in memory.
  size_t trackerWindow = 100;

  // Profiles not used for this long leave memory, and the least recently used
  // ones past maxLoadedProfiles; the next request reads them back.
  double idleProfileSeconds = 120;
  size_t maxLoadedProfiles = 1000;

  // A replay batch goes to the profile's journal; the whole record file is
  // rewritten once the journal is larger than both of these.
  size_t journalMinBytes = 64 * 1024;
  double journalRatio = 1.0;  // times the record file
};

}  // namespace LnF::Server
