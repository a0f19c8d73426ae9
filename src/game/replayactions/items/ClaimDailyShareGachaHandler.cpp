/*
 * Adds the configured number of share draws to the player's draw count when the share timer is
 * due, then moves that timer to the next refill hour. The draws go into the same gachaTimes that
 * BuyGachaHandler raises. Days without a claim do not add up.
 */
#include "game/replayactions/items/ClaimDailyShareGachaHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerItemProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/items/ClaimDailyShareGacha.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/energy/RefillTime.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void ClaimDailyShareGachaHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                            Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  HandlerSupport::Action<ClaimDailyShareGacha>(baseAction);
  auto& item = *HandlerSupport::Proxy<LnF::Game::Data::PlayerItemProxy>(context).Writer();
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::PlayerConfig>(context, "Player");

  if (context.ActionTime < item.nextUpdateShareGachaTimes) throw GameError(CEC_Player::GachaUpdateTimeNotReach);
  // Worked out before the draws are added, because NextDailyAt throws for an hour outside 0 to 23.
  // With hour 5, a claim at exactly 05:00 UTC is next due at 05:00 the following day, since the
  // result must lie after the action.
  const int64_t next = RefillTime::NextDailyAt(context.ActionTime, config->dailyShareGachaRefillHourUTC);

  item.gachaTimes += config->shareGachaTimes;
  item.nextUpdateShareGachaTimes = next;
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::ClaimDailyShareGachaHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::ClaimDailyShareGacha)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
