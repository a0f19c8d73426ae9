/*
 * Records when the early-bird offer was opened, using the action's time. The action's id must be
 * the configured bundle's id, and the player must have no opening time for it yet. In every other
 * case the handler returns quietly, leaving the data unchanged, rather than failing the action.
 */
#include "game/replayactions/story/OpenEarlybirdHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/EarlybirdConfig.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/story/OpenEarlybird.h"

namespace LnF::ReplayActions {

void OpenEarlybirdHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                     Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<OpenEarlybird>(baseAction);
  auto& saveProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context);
  auto config = HandlerSupport::FindConfig<LnF::Game::Config::EarlybirdConfig>(context, "Earlybird");

  if (!action.EarlybirdId || action.EarlybirdId->empty()) return;
  if (!config || !config->bundle || config->bundle->earlybirdId != action.EarlybirdId) return;
  int64_t openedAt = 0;
  // An existing record wins, so repeating the action cannot restart the clock: opened at 1000, the
  // offer keeps 1000 when the action comes again at 5000.
  if (saveProxy.TryGetEarlybirdBundle(action.EarlybirdId, openedAt)) return;
  // No save of its own: the time reaches the files with the next action that saves.
  saveProxy.OpenEarlybirdBundle(action.EarlybirdId, context.ActionTime);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::OpenEarlybirdHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::OpenEarlybird)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
