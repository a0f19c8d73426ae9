/*
 * Connects one item id to the secret-scene key counter in the player save, so claiming the item
 * adds keys.
 */
#include "game/replayactionhandlers/SecretSceneCommonKeyHandler.h"

#include "game/data/PlayerSaveProxy.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"

namespace LnF::ReplayActionHandlers {

void SecretSceneCommonKeyHandler::Claim(Kestrix::BaseGame::PlayerData& playerData, int32_t itemId, int32_t amount) {
  // The item id is passed on unchanged as the key id.
  Proxy<LnF::Game::Data::PlayerSaveProxy>(playerData).ObtainSecretSceneKey(itemId, amount);
}

int64_t SecretSceneCommonKeyHandler::Current(Kestrix::BaseGame::PlayerData& playerData) {
  // No item id arrives here, so the count is read under the constant that this class is registered
  // for below; the two must stay the same.
  return Proxy<LnF::Game::Data::PlayerSaveProxy>(playerData).GetSecretSceneKeyCount(ItemIdConst::SecretSceneCommonKey);
}

}  // namespace LnF::ReplayActionHandlers

LNF_ITEM_HANDLER(
    LnF::ReplayActionHandlers::SecretSceneCommonKeyHandler,
    LnF::ReplayActionHandlers::ItemHandlerClassAttribute(LnF::ReplayActionHandlers::ItemIdConst::SecretSceneCommonKey))
