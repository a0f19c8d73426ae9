#pragma once
// The game server's rules over the wire formats: login, action batches,
// redirect query and exception traps, each from a request body and its
// headers to an answer body. The HTTP side (GameServer) only routes to it.
// Calls may come from many threads: a request holds only the lock of the one
// profile it works on, and checks its signature and session before it reads
// the body.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/actions/ActionLibrary.h"
#include "foundation/replay/ActorActionHandleLibrary.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/messages/PlayerMessage.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/PlayerMessageItemDTO.h"
#include "foundation/replay/ReplayActionPreHandleAttribute.h"
#include "foundation/replay/ReplayActionPreHandleDelegate.h"
#include "foundation/actions/ActionChannel.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "server/ActionAnswers.h"
#include "server/DataFolderLock.h"
#include "server/FaultSwitches.h"
#include "server/LiveSession.h"
#include "server/ProfileStore.h"
#include "server/ServerOptions.h"
#include "server/TrapLog.h"

namespace LnF::Server {

// A tracker as the client wrote it: the "tracker" of a Track action.
struct ReceivedTracker {
  std::string profileId;
  std::string tracker;  // JSON text
};

struct RequestHeaders {
  std::string sessionId;   // "s-sid"
  std::string channel;     // "s-chn"
  std::string loginToken;  // "s-ltoken2"
  std::string signature;   // "s-sig"
};

class PlayerService {
 public:
  using PreHandleLibrary =
      Kestrix::BaseGame::ActorActionHandleLibrary<Kestrix::BaseGame::ActorActionHandleClassAttribute,
                                                  Kestrix::BaseGame::ReplayActionPreHandleAttribute,
                                                  Kestrix::BaseGame::ReplayActionPreHandleDelegate>;

  // Opens the data folder and loads the configuration. Builds the record
  // registry when none is published. Throws std::runtime_error.
  explicit PlayerService(ServerOptions options);
  // Folds the journals of the profiles in memory into their files.
  ~PlayerService();
  PlayerService(const PlayerService&) = delete;
  PlayerService& operator=(const PlayerService&) = delete;

  // "/login2": a RunActionResponseDTO whose one response holds the
  // LoginResponseDTO; a refusal is the answer's error code.
  std::string Login(const std::string& body, const RequestHeaders& headers);
  // "/action": one response per action item; refusals of a readable batch
  // are answered item by item. A body whose signature does not match is not
  // read: its refusal is the answer's error code.
  std::string RunActions(const std::string& body, const RequestHeaders& headers, FaultSwitches* faults = nullptr);
  // "/target_server2": a redirect answer that keeps the host.
  std::string TargetServer(const std::string& body);
  // "/pendrix/v1": kept, not a trap record, or past the rate bound.
  TrapLog::Outcome RecordTrap(const std::string& body);

  // In-process operations of tests and tools.
  // A new message in the profile's mail; the player's session is told with
  // the next answer. Throws std::runtime_error for an unknown profile.
  std::shared_ptr<Kestrix::BaseGame::PlayerMessage> SendPlayerMessage(
      const std::string& profileId, Kestrix::BaseGame::PlayerMessageCategory category, const std::string& type,
      const std::vector<Kestrix::BaseGame::PlayerMessageItemDTO>& items);
  void SetShop(int64_t rev, std::shared_ptr<Kestrix::BaseGame::KestrixShopData> shop);
  // A copy of the stored profile, null when unknown.
  std::shared_ptr<ServerProfileRecord> Profile(const std::string& profileId);
  std::optional<std::string> ProfileIdOfDevice(int32_t platform, const std::string& deviceId);
  // The latest traps, oldest first.
  std::vector<std::string> Traps() const { return traps.Window(); }
  // The latest trackers taken, oldest first.
  std::vector<ReceivedTracker> Trackers() const {
    std::lock_guard lock(trackerMutex);
    return {trackers.begin(), trackers.end()};
  }
  // Profiles whose records are in memory now.
  size_t LoadedProfiles() const { return store.LoadedCount(); }
  const std::vector<std::string>& StoreProblems() const { return store.Problems(); }
  const std::filesystem::path& DataDir() const { return options.dataDir; }

  // Used by the answers.
  int64_t Now() const;
  // A new player of the device, not stored yet: a fresh profile id and the
  // first game data of the game's own rules. Throws BaseActionException.
  std::shared_ptr<ServerProfileRecord> NewProfile(int32_t platform, const std::string& deviceId);
  ProfileStore& Store() { return store; }
  int64_t ShopRev() const {
    std::lock_guard lock(shopMutex);
    return shopRev;
  }
  std::shared_ptr<Kestrix::BaseGame::KestrixShopData> Shop() const {
    std::lock_guard lock(shopMutex);
    return shop;
  }
  // Appends a message to the profile's mail (the working copy) and tells its
  // live session. The caller holds the profile's lock.
  std::shared_ptr<Kestrix::BaseGame::PlayerMessage> AddMessage(
      ServerProfileRecord& profile, const std::string& category, const std::string& type,
      const std::vector<Kestrix::BaseGame::PlayerMessageItemDTO>& items,
      const Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<std::string, Kestrix::BaseGame::Nullable<std::string>>>&
          properties);

 private:
  void StoreNewProfiles(const std::vector<std::shared_ptr<ServerProfileRecord>>& profiles);
  ProfileStore::Clock::duration IdleTime() const;
  LiveSession BuildLive(ServerProfileRecord& profile) const;
  LiveSession& LiveOf(ProfileStore::Slot& slot, ServerProfileRecord& profile);
  // The data and generator after the batch's applied items, for a batch whose
  // item failed after the handler may have changed the data: the stored
  // profile with those items run again (the rules are deterministic).
  void RollBack(ServerProfileRecord& profile, const std::vector<const Kestrix::BaseGame::ActionItem*>& applied);
  void ApplyAfterBatch(const ProfileChanges& changes);
  // The journal's batches run again over the profile before them.
  void ReplayJournal(ServerProfileRecord& profile, const std::vector<std::string>& entries) const;
  // Keeps the trackers of the batch's items at these places as the body has them.
  void KeepTrackers(const std::string& body, const std::vector<size_t>& places, const std::string& profileId);
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> RunHandler(LiveSession& live,
                                                                     const Kestrix::BaseGame::ActionItem& item) const;
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> Replay(ActionCall& call, const ActionAnswer* answer,
                                                                 bool& batchBroken, FaultSwitches* faults,
                                                                 const std::string& actionName,
                                                                 std::vector<const Kestrix::BaseGame::ActionItem*>& applied);

  ServerOptions options;
  std::unique_ptr<DataFolderLock> folderLock;
  ProfileStore store;
  TrapLog traps;
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs;
  std::string configVersion;
  std::shared_ptr<Kestrix::BaseGame::ActionLibrary> actionLibrary;
  std::unique_ptr<PreHandleLibrary> preHandlers;
  ActionAnswers answers;
  // The shop is shared by every profile.
  mutable std::mutex shopMutex;
  int64_t shopRev = 0;
  std::shared_ptr<Kestrix::BaseGame::KestrixShopData> shop;
  mutable std::mutex trackerMutex;
  std::deque<ReceivedTracker> trackers;
};

}  // namespace LnF::Server
