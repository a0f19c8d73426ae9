#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "foundation/social/TournamentConfigCollection.h"

namespace Kestrix::ClientSDK {

// Tournament settings and rewards; attached by nobody in the game.
class TournamentActionClient : public RemoteActionClient {
 public:
  explicit TournamentActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  // Survives disconnects.
  const std::shared_ptr<Kestrix::BaseGame::TournamentConfigCollection>& Settings() const { return _settings; }
  // The reward's message is pending before the caller's callback runs.
  void RedeemReward(const std::string& tournamentId, const std::string& tournamentEventId, NetActionCallback callback);

 protected:
  void OnConnect(int64_t now) override;
  void OnDisconnect(int64_t) override {}
  void OnUpdate(int64_t) override {}

 private:
  void OnSettings(const NetActionCallbackContext& context);
  void OnRedeemReward(const NetActionCallbackContext& context);

  std::shared_ptr<Kestrix::BaseGame::TournamentConfigCollection> _settings;
};

}  // namespace Kestrix::ClientSDK
