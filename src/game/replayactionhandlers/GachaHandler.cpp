/*
 * Adds claimed draws to gachaTimes, the counter OpenGachaHandler spends for the UseItem type, and
 * reports that counter in the claim waves.
 */
#include "game/replayactionhandlers/GachaHandler.h"

#include "game/data/PlayerItemProxy.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"

namespace LnF::ReplayActionHandlers {

void GachaHandler::Claim(Kestrix::BaseGame::PlayerData& playerData, [[maybe_unused]] int32_t itemId, int32_t amount) {
  // The amount adds to the draws still left: 2 left and 10 claimed give 12.
  Proxy<LnF::Game::Data::PlayerItemProxy>(playerData).Writer()->gachaTimes += amount;
}

int64_t GachaHandler::Current(Kestrix::BaseGame::PlayerData& playerData) {
  return Proxy<LnF::Game::Data::PlayerItemProxy>(playerData).gachaTimes();
}

}  // namespace LnF::ReplayActionHandlers

LNF_ITEM_HANDLER(LnF::ReplayActionHandlers::GachaHandler,
                 LnF::ReplayActionHandlers::ItemHandlerClassAttribute(LnF::ReplayActionHandlers::ItemIdConst::Gacha))
