/*
 * Adds a claimed amount to currentBonusEnergy, a field separate from the currentEnergy that
 * EnergyFreeHandler grows, and reads it back for the claim waves of ItemHandlerBase.
 */
#include "game/replayactionhandlers/EnergyIAPHandler.h"

#include "game/data/PlayerSaveProxy.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"

namespace LnF::ReplayActionHandlers {

void EnergyIAPHandler::Claim(Kestrix::BaseGame::PlayerData& playerData, [[maybe_unused]] int32_t itemId,
                             int32_t amount) {
  Proxy<LnF::Game::Data::PlayerSaveProxy>(playerData).Writer()->currentBonusEnergy += amount;
}

// Read after Claim, so with 5 before and a claim of 20 the wave reports 25.
int64_t EnergyIAPHandler::Current(Kestrix::BaseGame::PlayerData& playerData) {
  return Proxy<LnF::Game::Data::PlayerSaveProxy>(playerData).currentBonusEnergy();
}

}  // namespace LnF::ReplayActionHandlers

LNF_ITEM_HANDLER(LnF::ReplayActionHandlers::EnergyIAPHandler, LnF::ReplayActionHandlers::ItemHandlerClassAttribute(
                                                                  LnF::ReplayActionHandlers::ItemIdConst::EnergyIAP))
