/*
 * Grants the sharing energy once the stored refill time has been reached, then stores the next
 * weekly one. The handler resolves its inputs, tests the timer and works out the next time before
 * it touches the record. It ends with the save and sends no wave.
 */
#include "game/replayactions/energy/ClaimShareEnergyHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/energy/RefillTime.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void ClaimShareEnergyHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                        Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  // The action has no fields, so the call serves as the class check alone.
  HandlerSupport::Action<ClaimShareEnergy>(baseAction);
  auto& save = *HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context).Writer();
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::PlayerConfig>(context, "Player");

  // A claim at exactly the stored time passes, since the test refuses earlier times alone. The
  // message passed along names the share timer, as other energy timers use the same error code.
  if (context.ActionTime < save.nextUpdateShareEnergy)
    throw GameErrorWithMessage(CEC_Player::EnergyUpdateTimeNotReach, std::string(EnergyUpdateTimeMessages::Share));
  // Computed first: an hour the date-time cannot take fails the action before the energy moves.
  const int64_t next = RefillTime::NextWeeklyAt(context.ActionTime, config->shareEnergyRefillHourUTC);

  save.currentEnergy += config->shareEnergy;
  // The energy and the new time change together ahead of one save, so the stored record holds
  // both.
  save.nextUpdateShareEnergy = next;
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::ClaimShareEnergyHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::ClaimShareEnergy)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
