#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/replay/BaseHandlerContext.h"

namespace Kestrix::BaseGame {

class GameConfigCollection;
class GameWorld;
class PlayerData;
class WakeClient;

// The context the client and the server build for every replay action.
// Inside this class the names GameWorld, PlayerData and GameConfigCollection
// are its members; outside they are used as ctx.GameWorld, ctx.PlayerData().
class HandlerContext : public BaseHandlerContext {
 public:
  HandlerContext(std::string playerId, std::shared_ptr<Kestrix::BaseGame::GameWorld> gameWorld, int64_t actionTime,
                 std::shared_ptr<IRandom> random, std::shared_ptr<WakeClient> wakeClient);

  // Null without a world.
  std::shared_ptr<Kestrix::BaseGame::PlayerData> PlayerData() const;
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> GameConfigCollection() const;
  // The tracking client; may be null.
  const std::shared_ptr<WakeClient>& Wake() const { return wake; }

  // Through the world's broadcast sender, stamped with TimeUtil::ServerTime();
  // nothing when the world has none. Throws std::logic_error without a world.
  void SendBroadcastMessage(const Nullable<std::string>& broadcastChannel, const Nullable<std::string>& messageType,
                            const Nullable<std::vector<Nullable<std::string>>>& messageBody) const;

  std::string PlayerID;
  std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld;
  std::shared_ptr<WakeClient> wake;
};

}  // namespace Kestrix::BaseGame
