#pragma once
// The game server's rules over the wire formats: login, action batches,
// redirect query and exception traps, each from a request body and its
// headers to an answer body. The HTTP side (GameServer) only routes to it.
// Every call takes the one lock, so requests are handled one at a time.
#include <cstdint>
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
#include "server/ActionAnswers.h"
#include "server/FaultSwitches.h"
#include "server/LiveSession.h"
#include "server/ProfileStore.h"
#include "server/ServerOptions.h"

namespace LnF::Server {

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

  // "/login2": a RunActionResponseDTO whose one response holds the
  // LoginResponseDTO; a refusal is the answer's error code.
  std::string Login(const std::string& body, const RequestHeaders& headers);
  // "/action": one response per action item; refusals of a readable batch
  // are answered item by item.
  std::string RunActions(const std::string& body, const RequestHeaders& headers, FaultSwitches* faults = nullptr);
  // "/target_server2": a redirect answer that keeps the host.
  std::string TargetServer(const std::string& body);
  // "/pendrix/v1": false for a body that is not a trap record.
  bool RecordTrap(const std::string& body);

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
  std::vector<std::string> Traps();
  const std::vector<std::string>& StoreProblems() const { return store.Problems(); }
  const std::filesystem::path& DataDir() const { return options.dataDir; }

  // Used by the answers.
  int64_t Now() const;
  ProfileStore& Store() { return store; }
  int64_t ShopRev() const { return shopRev; }
  const std::shared_ptr<Kestrix::BaseGame::KestrixShopData>& Shop() const { return shop; }
  // Appends a message to the profile's mail (the working copy) and tells its
  // live session; answers the stored copy.
  // Another player's profile changed by this batch, stored only once the
  // batch's own profile is.
  void StoreAfterBatch(std::shared_ptr<ServerProfileRecord> other) { othersOfBatch.push_back(std::move(other)); }
  std::shared_ptr<Kestrix::BaseGame::PlayerMessage> AddMessage(
      ServerProfileRecord& profile, const std::string& category, const std::string& type,
      const std::vector<Kestrix::BaseGame::PlayerMessageItemDTO>& items,
      const Kestrix::BaseGame::Nullable<Kestrix::BaseGame::OrderedMap<std::string, Kestrix::BaseGame::Nullable<std::string>>>&
          properties);

 private:
  std::shared_ptr<ServerProfileRecord> NewProfile(int32_t platform, const std::string& deviceId);
  LiveSession BuildLive(const ServerProfileRecord& profile) const;
  LiveSession& LiveOf(const ServerProfileRecord& profile);
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> RunHandler(LiveSession& live,
                                                                     const Kestrix::BaseGame::ActionItem& item);
  std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> Replay(ActionCall& call, const ActionAnswer* answer,
                                                                 bool& batchBroken, FaultSwitches* faults,
                                                                 const std::string& actionName);

  ServerOptions options;
  ProfileStore store;
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs;
  std::string configVersion;
  std::shared_ptr<Kestrix::BaseGame::ActionLibrary> actionLibrary;
  std::unique_ptr<PreHandleLibrary> preHandlers;
  ActionAnswers answers;
  std::map<std::string, LiveSession> live;  // by session id
  std::vector<std::shared_ptr<ServerProfileRecord>> othersOfBatch;
  int64_t shopRev = 0;
  std::shared_ptr<Kestrix::BaseGame::KestrixShopData> shop;
  std::vector<std::string> traps;
  std::recursive_mutex mutex;
};

}  // namespace LnF::Server
