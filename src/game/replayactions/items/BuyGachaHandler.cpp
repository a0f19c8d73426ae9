/*
 * Sells one gacha draw for energy. The handler checks the unlock episode and then the price, and
 * only after both pass does it take the energy through EnergySpending, add the draw to the item
 * data and save. A refusal is thrown before either the energy or the draw count is touched.
 */
#include "game/replayactions/items/BuyGachaHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerItemProxy.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/items/BuyGacha.h"
#include "game/replayactions/energy/EnergySpending.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void BuyGachaHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  HandlerSupport::Action<BuyGacha>(baseAction);
  auto& saveProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context);
  auto& progression = HandlerSupport::Proxy<LnF::Game::Data::PlayerProgressionProxy>(context);
  auto& item = *HandlerSupport::Proxy<LnF::Game::Data::PlayerItemProxy>(context).Writer();
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::PlayerConfig>(context, "Player");
  auto& save = *saveProxy.Writer();

  // The configured episode number is looked up in the season the player is in now. This check
  // comes first, so a player who also lacks energy gets ProgressionNotReached.
  if (!saveProxy.GetEpisodeStatus(progression.currentSeason(), config->unlockBuyGachaEpisodeNumber))
    throw GameError(CEC_Item::ProgressionNotReached);
  // Spend does not test the balance itself, so this check has to stay ahead of it. At a cost of
  // 30, 20 basic and 15 bonus energy pass, and Spend leaves 0 basic and 5 bonus.
  if (!EnergySpending::CanAfford(save, config->buyGachaEnergy)) throw GameError(CEC_Item::LackEnergy);

  EnergySpending::Spend(save, config->buyGachaEnergy);
  item.gachaTimes += 1;
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::BuyGachaHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::BuyGacha)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
