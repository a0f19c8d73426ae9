/*
 * Runs a game server inside the test process on a given folder and gives tests a way into its
 * profiles. SeasonServer prepares the process-wide settings, fills in the options and starts the
 * server, then stops it on destruction. ServerPlayers works through that running server: it reads
 * profiles, edits them under their slot's lock, and can wait until the files in the store's folder
 * stop changing.
 */
#include "SeasonServer.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "foundation/base/DeploymentSettings.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "server/GameRules.h"
#include "server/ProfileStore.h"

namespace e2e {

std::filesystem::path SourceContentDir() { return std::filesystem::path(LNF_SOURCE_DIR) / "content"; }

// The static local runs its initializer once per process, even when several threads arrive
// together; if the load throws, the next call tries again.
void PrepareProcess() {
  static const bool prepared = [] {
    if (!Kestrix::BaseGame::SerializableDataLibrary::Instance())
      Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
    Kestrix::BaseGame::DeploymentSettings::LoadCurrent(SourceContentDir() / "settings" / "deployment.json");
    return true;
  }();
  (void)prepared;
}

ScratchDir::ScratchDir() {
  std::random_device device;
  path = std::filesystem::temp_directory_path() /
         ("lnf-e2e-" + std::to_string(device()) + "-" + std::to_string(device()));
  std::filesystem::create_directories(path);
}

ScratchDir::~ScratchDir() {
  // LNF_E2E_KEEP keeps the folders of a failing run for a look.
  if (std::getenv("LNF_E2E_KEEP")) return;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

SeasonServer::SeasonServer(const std::filesystem::path& folder, std::function<void(LnF::Server::ServerOptions&)> tune) {
  PrepareProcess();
  if (!LnF::Server::GameRules::Install()) throw std::runtime_error("the server was built without the game's rules");
  LnF::Server::ServerOptions options;
  options.dataDir = folder;
  options.settings = Kestrix::BaseGame::DeploymentSettings::Current();
  options.configDocument = SourceContentDir() / "GameConfig" / "config_all.json";
  // Each call of the clock reads now afresh, so a test moves time by changing it. The lambda holds
  // this, so the object must stay in place while the server lives.
  options.clock = [this] { return now.load(); };
  // The headless game's clock runs on its frames, far ahead of this one,
  // which only moves when the test moves it.
  options.actionTimeAhead = 24 * 3600;
  // Runs after the defaults above, so a test can override them.
  if (tune) tune(options);
  server = std::make_unique<LnF::Server::GameServer>(std::move(options));
  server->Start();
}

SeasonServer::~SeasonServer() {
  server->Faults().Interrupt();
  server->Stop();
}

std::string ServerPlayers::OnlyProfileId() const {
  auto ids = server.Service().Store().ProfileIds();
  if (ids.size() > 1) throw std::runtime_error("more than one profile on the server");
  return ids.empty() ? std::string() : ids.front();
}

std::shared_ptr<LnF::Server::ServerProfileRecord> ServerPlayers::Profile(const std::string& profileId) const {
  return server.Service().Profile(profileId);
}

std::shared_ptr<LnF::Server::ServerProfileRecord> ServerPlayers::StoredProfile(const std::string& profileId) const {
  return server.Service().Store().ReadStored(profileId);
}

// A missing profile, game data, list or key gives null.
std::shared_ptr<Kestrix::BaseGame::GameData> ServerPlayers::RecordOf(const std::string& profileId,
                                                                   const std::string& key) const {
  auto profile = Profile(profileId);
  if (!profile || !profile->gameData || !profile->gameData->gameDataList) return nullptr;
  auto* found = profile->gameData->gameDataList->Find(key);
  return found ? *found : nullptr;
}

void ServerPlayers::EditPlayerData(const std::string& profileId,
                                  const std::function<void(LnF::Server::ServerProfileRecord&)>& edit) const {
  auto& store = server.Service().Store();
  auto slot = store.SlotOfProfile(profileId);
  if (!slot) throw std::runtime_error("no profile " + profileId);
  std::lock_guard lock(slot->mutex);
  auto loaded = store.Load(*slot);
  if (!loaded) throw std::runtime_error("profile " + profileId + " cannot be loaded");
  // The edit is made on a clone that reaches the store only through Put; if edit throws, nothing
  // is put and the lock is released.
  auto record = LnF::Server::ProfileStore::Clone(*loaded);
  edit(*record);
  store.Put(slot, std::move(record));
  // The live session was built from the old record; the next login builds its own.
  store.Forget(*slot);
}

// A folder that can't be opened gives an empty string rather than an exception.
std::string ServerPlayers::StoredTexts() const {
  std::string all;
  std::error_code ec;
  const auto folder = server.Service().Store().Folder();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    all += entry.path().filename().string() + "\n" + text.str();
  }
  return all;
}

// Returns once the files have stayed the same for 400 ms, or silently when limitMs runs out, so a
// caller can't tell which. If the last change is seen 200 ms in, the wait ends at about 600 ms.
void ServerPlayers::Settle(int limitMs) const {
  using namespace std::chrono;
  const auto end = steady_clock::now() + milliseconds(limitMs);
  std::string last = StoredTexts();
  auto quietSince = steady_clock::now();
  while (steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(50));
    std::string current = StoredTexts();
    if (current != last) {
      last = std::move(current);
      quietSince = steady_clock::now();
    } else if (steady_clock::now() - quietSince >= milliseconds(400)) {
      return;
    }
  }
}

}  // namespace e2e
