/*
 * Grants the shop's free energy once, guarded by a flag in the player save. A set flag refuses the
 * action before anything is changed. Otherwise the flag and the energy are written, saved together
 * and then reported.
 */
#include "game/replayactions/energy/ClaimOneTimeFreeEnergyHandle.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/energy/ClaimOneTimeFreeEnergy.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void ClaimOneTimeFreeEnergyHandle::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                             Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  // Called for its class check alone; the sku is not read here.
  HandlerSupport::Action<ClaimOneTimeFreeEnergy>(baseAction);
  auto& save = *HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context).Writer();
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::PlayerConfig>(context, "Player");

  // The flag is the whole guard, with no timer beside it, so a claim stays refused for as long as
  // the flag is set.
  if (save.freeEnergyBought) throw GameError(CEC_Player::NoEnergyClaimTimes);

  // The flag must be set before the save below, or the stored record would still allow another
  // claim.
  save.freeEnergyBought = true;
  save.currentEnergy += config->oneTimeFreeEnergy;

  HandlerSupport::Save(context);
  // item_current is read after the grant, so it is the new total: 30 energy plus a grant of 50
  // reports 80.
  HandlerSupport::SigmaWave(context)
      .AddName("receive_freeshopenergy")
      .AddString("item_id", "2")
      .AddNumber("item_amount", config->oneTimeFreeEnergy)
      .AddNumber("item_current", save.currentEnergy)
      .Build();
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::ClaimOneTimeFreeEnergyHandle) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::ClaimOneTimeFreeEnergy)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
