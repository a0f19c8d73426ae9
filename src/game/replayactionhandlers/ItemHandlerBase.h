#pragma once
#include <cstdint>
#include <string>

#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/world/PlayerData.h"
#include "game/replayactionhandlers/ItemHandler.h"

namespace LnF::ReplayActionHandlers {

// The three claim waves of every item handler; each reports its own current value.
class ItemHandlerBase : public ItemHandler {
 public:
  void CompensationReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                 const Kestrix::BaseGame::PlayerMessageItemDTO& item) override;
  // Nothing when the action carries no properties (as on the client).
  void IAPReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                        const Kestrix::BaseGame::ProcessMessageAction& action,
                        const Kestrix::BaseGame::PlayerMessageItemDTO& item) override;
  void EnterReferCodeReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                   const Kestrix::BaseGame::ProcessMessageAction& action,
                                   const Kestrix::BaseGame::PlayerMessageItemDTO& item) override;

 protected:
  // The "item_current" of the waves: what the claim grew, after the claim.
  virtual int64_t Current(Kestrix::BaseGame::PlayerData& playerData) = 0;

  // The proxy under its default key holding its record; throws 0x10019 otherwise.
  template <class P>
  static P& Proxy(Kestrix::BaseGame::PlayerData& playerData) {
    std::shared_ptr<P> proxy;
    try {
      proxy = playerData.GetDataProxy<P>(P::DefaultProxyTypeKey);
    } catch (const std::out_of_range&) {
    }
    if (!proxy || !proxy->GetGameData())
      throw Kestrix::BaseGame::BaseActionException(
          static_cast<int32_t>(Kestrix::BaseGame::GameActionExceptionCode::ActionPreHandleError),
          std::string("The player data has no \"") + P::DefaultProxyTypeKey + "\" record");
    return *proxy;
  }
};

}  // namespace LnF::ReplayActionHandlers
