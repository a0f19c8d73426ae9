/*
 * Builds the context a replay handler works on and gives it access to the player's data, the game
 * configuration and the broadcast sender. All three are reached through GameWorld, so without a
 * world the two getters answer null and sending throws.
 */
#include "foundation/replay/HandlerContext.h"

#include <stdexcept>

#include "foundation/world/GameWorld.h"
#include "foundation/world/PlayerData.h"
#include "foundation/base/TimeUtil.h"

namespace Kestrix::BaseGame {

HandlerContext::HandlerContext(std::string playerId, std::shared_ptr<Kestrix::BaseGame::GameWorld> gameWorld,
                               int64_t actionTime, std::shared_ptr<IRandom> random,
                               std::shared_ptr<WakeClient> wakeClient)
    : BaseHandlerContext(actionTime, std::move(random)),
      PlayerID(std::move(playerId)),
      GameWorld(std::move(gameWorld)),
      wake(std::move(wakeClient)) {}

// Asks the world on each call and keeps no pointer, so the answer follows the public GameWorld
// member if that is replaced.
std::shared_ptr<Kestrix::BaseGame::PlayerData> HandlerContext::PlayerData() const {
  return GameWorld ? GameWorld->Player() : nullptr;
}

std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> HandlerContext::GameConfigCollection() const {
  return GameWorld ? GameWorld->ConfigCollection() : nullptr;
}

void HandlerContext::SendBroadcastMessage(const Nullable<std::string>& broadcastChannel,
                                          const Nullable<std::string>& messageType,
                                          const Nullable<std::vector<Nullable<std::string>>>& messageBody) const {
  if (!GameWorld) throw std::logic_error("SendBroadcastMessage needs a GameWorld");
  const SendWholeBroadcastMessage& send = GameWorld->SendBroadcastMessage();
  // The stamp is read at the moment of sending and is not the context's ActionTime.
  if (send) send(broadcastChannel, messageType, messageBody, TimeUtil::ServerTime());
}

}  // namespace Kestrix::BaseGame
