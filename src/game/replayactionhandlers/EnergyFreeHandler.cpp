/*
 * Adds a claimed amount to the player's currentEnergy and reads the same field back for the claim
 * waves that ItemHandlerBase sends.
 */
#include "game/replayactionhandlers/EnergyFreeHandler.h"

#include "game/data/PlayerSaveProxy.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"

namespace LnF::ReplayActionHandlers {

void EnergyFreeHandler::Claim(Kestrix::BaseGame::PlayerData& playerData, [[maybe_unused]] int32_t itemId,
                              int32_t amount) {
  // No ceiling is applied: 100 energy and a claim of 30 give 130. A missing record throws in Proxy
  // before anything is added.
  Proxy<LnF::Game::Data::PlayerSaveProxy>(playerData).Writer()->currentEnergy += amount;
}

int64_t EnergyFreeHandler::Current(Kestrix::BaseGame::PlayerData& playerData) {
  return Proxy<LnF::Game::Data::PlayerSaveProxy>(playerData).currentEnergy();
}

}  // namespace LnF::ReplayActionHandlers

LNF_ITEM_HANDLER(LnF::ReplayActionHandlers::EnergyFreeHandler, LnF::ReplayActionHandlers::ItemHandlerClassAttribute(
                                                                   LnF::ReplayActionHandlers::ItemIdConst::EnergyFree))
