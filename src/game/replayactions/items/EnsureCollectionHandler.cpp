/*
 * Goes through the item ids named by the action and marks those whose pieces the player holds in
 * full. Piece counts come from the item configuration through CollectionItems::Find, owned amounts
 * from the item data. Each id is judged on its own, so one that falls short does not hold back the
 * rest.
 */
#include "game/replayactions/items/EnsureCollectionHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/ItemConfig.h"
#include "game/data/PlayerItemProxy.h"
#include "game/replayactions/items/CollectionItems.h"
#include "game/replayactions/items/EnsureCollection.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActions {

void EnsureCollectionHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                        Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<EnsureCollection>(baseAction);
  auto& itemProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerItemProxy>(context);
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::ItemConfig>(context, "Item");

  if (action.itemIds) {
    for (int32_t id : *action.itemIds) {
      // An id the configuration does not hold has no piece count to reach: skipped.
      auto item = CollectionItems::Find(*config, id);
      // With a pieceAmount of 5, owning 5 marks the item and owning 3 passes over it without an
      // error. No pieces are taken.
      if (item && itemProxy.getItemAmount(id) >= item->pieceAmount) itemProxy.collectionItem(id);
    }
  }
  // Reached even when the list is null or no item qualified.
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::EnsureCollectionHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::EnsureCollection)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
