// Load client of the game's protocol against lnf-server on loopback, run by
// hand (never in CI): build/bench/server_bench [seconds per run, default 3]
// [folder for the data folders, default the temporary folder].
//
// Each client logs in, keeps its connection open and sends signed batches of
// story steps of the sample season, replaying every step on a world of its own
// first, as the game's client does, so that each step is the one the server
// expects. At the end of the season (or of its energy) a client puts itself
// back at the start with the developer action (the server runs with
// --development) and logs in again; those batches are not counted.
//
// Prints, for 1, 8 and 32 clients: batches a second with p50 and p99 beside
// the same run of an empty request (a redirect query), and their ratio; the
// cost of one batch for a player with 1, 10 and 100 times the records; the
// server's peak memory once 20,000 profiles have logged in.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/actions/ActionItem.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/login/Cheat.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/replay/ActorActionHandleLibrary.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/replay/ReplayActionPreHandleAttribute.h"
#include "foundation/replay/ReplayActionPreHandleDelegate.h"
#include "foundation/tracking/WakeClient.h"
#include "foundation/world/GameWorld.h"
#include "foundation/world/PlayerData.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/PlayerSave.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"
#include "server/ConfigDocument.h"
#include "server/ProfileStore.h"
#include "server/RequestAuth.h"

extern char** environ;

using namespace Kestrix::BaseGame;
using Clock = std::chrono::steady_clock;

namespace {

// The printed rates count batches, not steps: 1,000 batches a second are 4,000 story steps a
// second.
constexpr int kStepsPerBatch = 4;

using PreHandleLibrary = ActorActionHandleLibrary<ActorActionHandleClassAttribute, ReplayActionPreHandleAttribute,
                                                  ReplayActionPreHandleDelegate>;

// What all players share. main fills it before the first client thread starts and nothing
// reassigns it afterwards, so the threads read its pointers without a lock.
struct Shared {
  std::shared_ptr<const DeploymentSettings> settings;
  std::shared_ptr<GameConfigCollection> configs;
  std::shared_ptr<PreHandleLibrary> handlers;
  // Handed to each server as --settings. The settings above are loaded from the same file, so the
  // key of the login token and the salt of the signatures match on both sides.
  std::string settingsFile;
};
Shared g;

// A record that yields no text gives an empty string. Only the login request asks for the named
// form; batches and size measurements use the other one.
std::string Text(const SerializableDataBase& record, bool named = false) {
  Nullable<std::string> text;
  auto lib = SerializableDataLibrary::Instance();
  if (named)
    lib->SerializeToJsonStringAuto(&record, text);
  else
    lib->SerializeToJsonString(&record, text);
  return text.value_or("");
}

// lnf-server as a child process over a data folder.
class ServerProcess {
 public:
  explicit ServerProcess(const std::filesystem::path& data) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {LNF_SERVER_EXE, "--port", "0", "--data", data.string(), "--settings",
                                     g.settingsFile, "--development"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must neither change nor go away before
    // the spawn. The list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, LNF_SERVER_EXE, &actions, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("lnf-server does not start");
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before reading. While it is open, a child
    // that exits without printing would leave fgets waiting forever instead of meeting the end of
    // the file.
    close(out[1]);
    FILE* output = fdopen(out[0], "r");
    char line[256] = {};
    std::smatch m;
    // Blocks until the server prints its first line. At the end of the file the text stays empty,
    // and the search for the port then fails.
    std::string text = fgets(line, sizeof line, output) ? line : "";
    fclose(output);
    if (!std::regex_search(text, m, std::regex(R"(127\.0\.0\.1:(\d+))"))) throw std::runtime_error("no port: " + text);
    port = std::stoi(m[1]);
  }
  // Asks the server to stop and waits until it is gone, so that what it writes while shutting down
  // is finished before a caller reads or removes the data folder.
  ~ServerProcess() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  // Peak resident memory so far, in MB.
  long PeakMb() const {
    // Works only while the child is alive. For "VmHWM:   204800 kB" the six characters of the
    // label are cut off, stol skips the blanks and stops at the unit, and 204800 / 1024 gives 200.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return 0;
  }
  pid_t pid = -1;
  int port = 0;
};

// One player: a kept-open connection, its session and its own replica of the
// player data the server holds.
class Player {
 public:
  // Sends nothing yet. Login must come before any batch, because the session, the world and the
  // progress are empty until then. Without the no-delay option small requests could be held back
  // by TCP and the wait would show up in the latencies.
  Player(int port, std::string device) : http("127.0.0.1", port), device(std::move(device)) {
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_read_timeout(30, 0);
  }

  // Opens a session and builds the replica from the reply. Called again through Restart, it drops
  // the earlier data, world and random generator and starts the sequence over, so nothing of the
  // old session carries on.
  bool Login() {
    LoginRequest request;
    request.ClientVersion = "1.0.0 (1)";
    request.TimeZone = "Asia/Shanghai";
    // Serialized once: the signature covers the exact text, so the string that is signed must be
    // the one that is posted.
    std::string body = Text(request, true);
    std::string token = LnF::Server::RequestAuth::MakeLoginToken(6, device, g.settings->DeviceIdKey());
    auto result = http.Post("/login2", {{"s-ltoken2", token}, {"s-sig", Sign(body)}}, body, "application/json");
    if (!result || result->status != 200)
      return Failed(result ? "status " + std::to_string(result->status) : httplib::to_string(result.error()));
    auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
    if (!reply || reply->ErrorCode || !reply->Data->Responses || reply->Data->Responses->empty())
      return Failed("login answered " + result->body.substr(0, 200));
    auto login = std::dynamic_pointer_cast<LoginResponseDTO>(reply->Data->Responses->front()->Result);
    if (!login) return false;
    sessionId = *login->SessionId;
    profileId = *login->ProfileId;
    // The server's time at login stays the time of every step until the next login, both in the
    // local replay and in the items sent.
    time = login->ServerTime;
    sequence = 0;
    data = std::make_shared<PlayerData>(g.configs);
    auto preference = std::make_shared<PlayerPreferenceDTO>();
    preference->TimeZone = std::string("Asia/Shanghai");
    preference->Tag = std::string("default");
    world = std::make_shared<GameWorld>(g.configs, data, std::make_shared<LiveEventCollection>(), preference);
    data->LoadFromPlayerProfileDTO(profileId, login->PlayerProfileDTO);
    // Seeded from this login's reply and made anew for each session. A generator kept from the
    // last session would already have moved on, and the replay would draw other numbers.
    random = std::make_shared<GLibcRandR>(1);
    random->SetSeed(login->RandomSeed);
    random->Rescue(static_cast<uint32_t>(login->RandomSeed));
    // Only the first login sets the start. Restart logs in again and must keep returning to that
    // first place, wherever the player stands by then.
    if (!startSet) {
      const auto& p = Progression();
      start = {p.currentSeason, p.currentEpisode, p.currentCommandId};
      startSet = true;
    }
    return true;
  }

  // One batch of story steps, each replayed here first; false (nothing sent)
  // when the season or the energy ran out before the batch was full.
  bool NextBatch(std::string& body) {
    std::vector<std::shared_ptr<BaseAction>> steps;
    for (int i = 0; i < kStepsPerBatch; ++i) {
      // Read anew for each step, because the handler has moved the progress since the last one:
      // every step names the place where the step before it left the player.
      const auto& p = Progression();
      auto step = std::make_shared<LnF::ReplayActions::UpdatePlayerProgression>();
      step->SeasonNumber = p.currentSeason;
      step->EpisodeNumber = p.currentEpisode;
      step->commandIndex = p.runtime_command_idx;
      step->snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
      step->snapshot->backgroundName = "bg_harbor_night";
      try {
        auto handler = g.handlers->GetDelegate(typeid(*step), std::string("default"));
        HandlerContext context(profileId, world, time, random, wake);
        context.SharedHandlerContext.emplace();
        handler(context, *step);
        wake->Purge();
      } catch (const std::exception&) {
        // Steps already replayed stay applied to the local world. If the third of four throws, two
        // have moved the replica ahead of the server, so the caller must go through Restart, whose
        // login rebuilds it, before another batch.
        return false;
      }
      steps.push_back(step);
    }
    // Sequence numbers are handed out here, once all steps have been replayed, so an abandoned
    // batch uses none.
    body = BatchBody(steps);
    return true;
  }

  // True when every item was applied.
  bool Send(const std::string& body) {
    auto result = http.Post("/action", {{"s-sid", sessionId}, {"s-chn", "OrderPlayer"}, {"s-sig", Sign(body)}}, body,
                            "application/json");
    if (!result || result->status != 200) return false;
    auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
    if (!reply || reply->ErrorCode || !reply->Data->Responses) return false;
    // A reply without an error of its own can still hold a refused item, so each is looked at. A
    // null entry counts as refused.
    for (const auto& r : *reply->Data->Responses)
      if (!r || r->ErrorCode) return false;
    return true;
  }

  // Back to the start of the season with energy to spare, then a new session.
  bool Restart() {
    // Both actions travel in the old session and take the next numbers of its sequence, so they
    // must be sent before the login that resets the two.
    auto teleport = std::make_shared<Cheat>();
    teleport->command = std::string("Teleport");
    teleport->args = std::vector<Nullable<std::string>>{std::to_string(start[0]), std::to_string(start[1]),
                                                        std::to_string(start[2])};
    auto energy = std::make_shared<Cheat>();
    energy->command = std::string("IapCheat");
    energy->args = std::vector<Nullable<std::string>>{"0|100000"};
    Send(BatchBody({teleport, energy}));
    // Besides the new session this replaces the replica, which the abandoned batch may have left
    // ahead of the server.
    return Login();
  }

  // Uses no session, signature or replica, but the same kept-open connection as a batch. It
  // therefore gives the cost of a bare round trip, against which the batches are compared.
  bool SendEmpty() {
    Redirection::TargetServer query;
    query.GameMainVersion = std::string("1.0.0");
    query.GameBuildId = std::string("1");
    query.PlatformEnum = 6;
    query.DevideId = device;
    auto result = http.Post("/target_server2", query.ToJson(), "application/json");
    return result && result->status == 200;
  }

  std::string sessionId, profileId;
  // The last failure any player met, for the summary.
  static std::string LastFailure() {
    std::lock_guard lock(failureMutex);
    return lastFailure;
  }

 private:
  static bool Failed(const std::string& what) {
    std::lock_guard lock(failureMutex);
    lastFailure = what;
    return false;
  }
  // Static, because players on many threads report to one place; the mutex guards both the writing
  // and the reading of the text.
  static inline std::mutex failureMutex;
  static inline std::string lastFailure;

  const LnF::Game::Data::PlayerProgression& Progression() const {
    return *LnF::Game::Data::PlayerProgressionProxyExtension::GetPlayerProgression(*data)->Writer();
  }
  std::string Sign(const std::string& body) const { return LnF::Server::RequestAuth::Sign(body, g.settings->RequestSalt()); }
  // Numbers run on through a session and start at 1: the first batch of four steps takes 1 to 4,
  // the next 5 to 8, and the two actions of a restart after that 9 and 10. Each call uses up
  // numbers, so a body should be built only to be sent.
  std::string BatchBody(const std::vector<std::shared_ptr<BaseAction>>& actions) {
    RunActionParamDTO batch;
    batch.SessionId = sessionId;
    batch.Actions.emplace();
    for (const auto& action : actions) {
      auto item = std::make_shared<ActionItem>();
      item->Action = action;
      item->Time = time;
      item->SequenceId = ++sequence;
      batch.Actions->push_back(item);
    }
    return Text(batch);
  }

  httplib::Client http;
  std::string device;
  int64_t time = 0;
  int64_t sequence = 0;
  std::shared_ptr<PlayerData> data;
  std::shared_ptr<GameWorld> world;
  std::shared_ptr<GLibcRandR> random;
  std::shared_ptr<WakeClient> wake = std::make_shared<WakeClient>();
  std::array<int32_t, 3> start{};
  bool startSet = false;
};

struct Run {
  double perSecond = 0, p50 = 0, p99 = 0;  // ms
};

// Sorts its own copy. With 300 values p50 is the one at index 150 and p99 the one at index 297.
// The rate divides by the seconds given, so time a client spends restarting lowers it without
// adding a latency. No values give zeros.
Run Summarize(std::vector<double> ms, double seconds) {
  Run run;
  if (ms.empty()) return run;
  std::sort(ms.begin(), ms.end());
  run.perSecond = ms.size() / seconds;
  run.p50 = ms[ms.size() / 2];
  run.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  return run;
}

// clients players, each sending what send gives for seconds; the latencies of counted requests.
template <class Send>
Run Load(int port, int clients, double seconds, const std::string& tag, Send send) {
  std::mutex mutex;
  std::vector<double> all;
  std::vector<std::thread> threads;
  std::atomic<bool> failed{false};
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      // The device name holds the tag, the number of clients and the client's index, such as
      // "batch-8-3", so no two clients of the load runs share a player.
      Player player(port, tag + "-" + std::to_string(clients) + "-" + std::to_string(c));
      if (!player.Login()) {
        failed = true;
        return;
      }
      std::vector<double> mine;
      // Set after the login, which therefore does not eat into the measured time. It is checked
      // before each request, so the last one may end a little past it.
      auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      while (Clock::now() < until) {
        double ms = 0;
        if (!send(player, ms)) {
          failed = true;
          return;
        }
        // Zero is the sign of send that this turn made no request to be counted.
        if (ms > 0) mine.push_back(ms);
      }
      // Each thread collects on its own and takes the lock once at the end, so clients never wait
      // for each other while measuring. A client that failed has returned before this and adds no
      // latencies.
      std::lock_guard lock(mutex);
      all.insert(all.end(), mine.begin(), mine.end());
    });
  for (auto& t : threads) t.join();
  if (failed) std::cerr << "  (some " << tag << " clients failed)\n";
  return Summarize(std::move(all), seconds);
}

// Returns the milliseconds fn took; its success comes back through ok.
template <class Fn>
double Timed(Fn fn, bool& ok) {
  auto start = Clock::now();
  ok = fn();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The replay and the building of the body happen before the clock starts. What is timed is
// signing, the exchange with the server and reading the reply. False makes the caller give up on
// this player.
bool Batch(Player& player, double& ms) {
  std::string body;
  if (!player.NextBatch(body)) {
    ms = 0;  // not counted: the way back to the start
    return player.Restart();
  }
  bool ok = false;
  ms = Timed([&] { return player.Send(body); }, ok);
  return ok;
}

bool Empty(Player& player, double& ms) {
  bool ok = false;
  ms = Timed([&] { return player.SendEmpty(); }, ok);
  return ok;
}

// main may replace this from the command line, which has to happen before the first data folder is
// named.
std::filesystem::path g_dataRoot = std::filesystem::temp_directory_path();

// The process number keeps two benches running at once apart. Leftovers under the same name are
// removed; the folder itself is only named here, not created.
std::filesystem::path NewDataDir(const std::string& name) {
  auto dir = g_dataRoot / ("lnf-server-bench-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

// A server over a player whose records are scale times those of a new player.
struct ScaledPlayer {
  explicit ScaledPlayer(int scale) : data(NewDataDir("scale" + std::to_string(scale))) {
    std::string profileId;
    {
      // The inner block matters: at its end the player closes its connection, then the server is
      // stopped and waited for. Only then is the profile's file read and rewritten, so server and
      // bench never work on it together.
      ServerProcess first(data);
      Player player(first.port, "scale-device");
      if (!player.Login()) throw std::runtime_error("no login");
      profileId = player.profileId;
    }
    // A longer history: named records beside the story's.
    auto file = data / "profiles" / (profileId + ".json");
    std::string text;
    // JSON text holds no zero byte, so reading up to one takes in the whole file.
    std::getline(std::ifstream(file), text, '\0');
    auto profile = LnF::Server::ProfileStore::Parse(text);
    auto save = std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*profile->gameData->gameDataList->Find("PlayerSave"));
    const size_t base = Text(*profile->gameData).size();
    // Adds a hundred records between checks, since each check serializes all the player data. At
    // scale 1 the size already equals base and nothing is added; with a base of 2,000 bytes, scale
    // 10 goes on until 20,000 is reached, passing it by at most one such round.
    for (int i = 0; Text(*profile->gameData).size() < base * scale;)
      for (int k = 0; k < 100; ++k, ++i) save->records->Set("history_" + std::to_string(i), std::string("read"));
    bytes = Text(*profile->gameData).size();
    // The mean of 20 writings in this process, with neither disk nor network in it, to set beside
    // the time of a whole batch.
    auto start = Clock::now();
    for (int i = 0; i < 20; ++i) LnF::Server::ProfileStore::Serialize(*profile);
    serializeMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 20;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << LnF::Server::ProfileStore::Serialize(*profile);
    server = std::make_unique<ServerProcess>(data);
    // The same device name as in the first login, so that this is the player whose file was just
    // enlarged.
    player = std::make_unique<Player>(server->port, "scale-device");
    if (!player->Login()) throw std::runtime_error("no login");
  }
  ~ScaledPlayer() {
    // The order counts: the connection closes first, then the server stops, and the folder goes
    // once nothing writes to it.
    player.reset();
    server.reset();
    std::filesystem::remove_all(data);
  }
  std::filesystem::path data;
  size_t bytes = 0;
  double serializeMs = 0;  // writing the whole profile's text once
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<Player> player;
  std::vector<double> ms;
};

}  // namespace

// The disk under the data folders: one small durable write, p50 of 50.
double SyncMs() {
  auto path = g_dataRoot / ("lnf-server-bench-sync-" + std::to_string(getpid()));
  std::vector<double> ms;
  for (int i = 0; i < 50; ++i) {
    auto start = Clock::now();
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(std::string(4096, 'x').c_str(), f);
    // fsync covers only what the kernel already holds, so the stdio buffer has to be flushed to it
    // first.
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::filesystem::remove(path);
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::stod(argv[1]) : 3;
  if (argc > 2) g_dataRoot = argv[2];
  // A write to a connection the server has closed then fails as an error instead of ending the
  // bench. Ignored signals are also inherited by the servers spawned later, whose stdout has no
  // reader after the first line.
  signal(SIGPIPE, SIG_IGN);
  // Must come before anything is serialized or parsed here, as Text and the replies go through the
  // library's instance.
  SerializableDataLibrary::CreateInsance();
  g.settingsFile = std::string(LNF_SOURCE_DIR) + "/content/settings/deployment.json";
  g.settings = std::make_shared<const DeploymentSettings>(DeploymentSettings::LoadFromFile(g.settingsFile));
  DeploymentSettings::SetCurrent(*g.settings);
  PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  g.configs = LnF::Server::ConfigDocument::Load(std::string(LNF_SOURCE_DIR) + "/content/GameConfig/config_all.json").configs;
  g.handlers = std::make_shared<PreHandleLibrary>(ActionLibrary::CreateInsance(std::nullopt, {}));
  g.handlers->AddNamespacePrefix("LnF");
  g.handlers->InitLibrary(std::nullopt);

  std::printf("lnf-server on loopback, %d story steps a batch, %.1f s a run, %u cores\n", kStepsPerBatch, seconds,
              std::thread::hardware_concurrency());
  std::printf("data folders in %s: one fsync of 4 KB takes %.2f ms (a batch's append to the journal has one)\n\n",
              g_dataRoot.c_str(), SyncMs());
  {
    auto data = NewDataDir("load");
    // Stopped before its folder goes: it writes its journals back at shutdown.
    auto server = std::make_unique<ServerProcess>(data);
    std::printf("%-8s %12s %8s %8s | %12s %8s %8s | %9s\n", "clients", "empty/s", "p50 ms", "p99 ms", "batches/s",
                "p50 ms", "p99 ms", "p50 ratio");
    for (int clients : {1, 8, 32}) {
      // Both runs use the same server and the same number of clients, one straight after the
      // other, so that their ratio compares like with like.
      Run empty = Load(server->port, clients, seconds, "empty", Empty);
      Run batch = Load(server->port, clients, seconds, "batch", Batch);
      std::printf("%-8d %12.0f %8.2f %8.2f | %12.0f %8.2f %8.2f | %9.2f\n", clients, empty.perSecond, empty.p50,
                  empty.p99, batch.perSecond, batch.p50, batch.p99, empty.p50 > 0 ? batch.p50 / empty.p50 : 0);
    }
    server.reset();
    std::filesystem::remove_all(data);
  }

  std::printf("\none batch by a player's records (p50 of 300, the three players taking turns so that\n"
              "the disk's moods fall on each alike)\n");
  {
    std::vector<std::unique_ptr<ScaledPlayer>> players;
    // Each has its own server and folder, and all three servers stay up through the rounds below.
    for (int scale : {1, 10, 100}) players.push_back(std::make_unique<ScaledPlayer>(scale));
    for (int round = 0; round < 300; ++round)
      for (auto& p : players) {
        double ms = 0;
        if (!Batch(*p->player, ms)) throw std::runtime_error("a batch was refused");
        // A turn that went into a restart leaves ms at zero and adds no sample, so a player can
        // end with fewer than 300.
        if (ms > 0) p->ms.push_back(ms);
      }
    // Only p50 is used, so the one second passed here merely fills the parameter for the rate.
    const double first = Summarize(players.front()->ms, 1).p50;
    // Multiplied by ten per row, which must stay in step with the list of scales the players were
    // made from.
    int scale = 1;
    for (auto& p : players) {
      double p50 = Summarize(p->ms, 1).p50;
      std::printf("  %4dx records (%7zu bytes of player data): %7.2f ms  (%.2fx); the profile's text alone %.2f ms\n",
                  scale, p->bytes, p50, p50 / first, p->serializeMs);
      scale *= 10;
    }
  }

  {
    constexpr int kProfiles = 20000;
    auto data = NewDataDir("memory");
    auto server = std::make_unique<ServerProcess>(data);
    std::atomic<int> next{0}, failed{0};
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < 32; ++c)
      threads.emplace_back([&, c] {
        // The shared counter hands each number to exactly one thread. Every number is a new device
        // with a connection of its own, closed again before the thread takes the next.
        for (int i = next++; i < kProfiles; i = next++) {
          Player player(server->port, "crowd-" + std::to_string(i));
          if (!player.Login()) ++failed;
          (void)c;
        }
      });
    for (auto& t : threads) t.join();
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    // The peak is read while the server still runs; after the reset below its process entry is
    // gone.
    std::printf("\n%d profiles logged in (%d failed) in %.1f s: server peak memory %ld MB\n", kProfiles,
                failed.load(), took, server->PeakMb());
    if (failed) std::printf("  last failure: %s\n", Player::LastFailure().c_str());
    server.reset();
    std::filesystem::remove_all(data);
  }
  return 0;
}
