/*
 * Treats invited friends as an item: a claim raises inviteFriendsCount in the album record, and
 * the claim waves that carry a current value report the new count.
 */
#include "game/replayactionhandlers/InviteCodeHandler.h"

#include "game/data/PlayerAlbumProxy.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"

namespace LnF::ReplayActionHandlers {

void InviteCodeHandler::Claim(Kestrix::BaseGame::PlayerData& playerData, [[maybe_unused]] int32_t itemId,
                              int32_t amount) {
  // The player needs an album record; without one Proxy throws and the count stays as it was.
  Proxy<LnF::Game::Data::PlayerAlbumProxy>(playerData).Writer()->inviteFriendsCount += amount;
}

int64_t InviteCodeHandler::Current(Kestrix::BaseGame::PlayerData& playerData) {
  return Proxy<LnF::Game::Data::PlayerAlbumProxy>(playerData).inviteFriendsCount();
}

}  // namespace LnF::ReplayActionHandlers

LNF_ITEM_HANDLER(LnF::ReplayActionHandlers::InviteCodeHandler, LnF::ReplayActionHandlers::ItemHandlerClassAttribute(
                                                                   LnF::ReplayActionHandlers::ItemIdConst::InviteCode))
