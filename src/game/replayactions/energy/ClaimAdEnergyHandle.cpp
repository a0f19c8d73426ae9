/*
 * Grants the energy for a watched video when its cool-down has run out. The handler first resolves
 * the context, the action, the save record and the configuration, then tests the timer, and
 * changes the record after that. The save comes before the tracking wave.
 */
#include "game/replayactions/energy/ClaimAdEnergyHandle.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void ClaimAdEnergyHandle::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                    Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  // The result is dropped because no field is needed; the call still rejects an action of another
  // class.
  HandlerSupport::Action<ClaimAdEnergy>(baseAction);
  auto& save = *HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context).Writer();
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::PlayerConfig>(context, "Player");

  // The comparison is strict, so a claim at exactly the stored time is accepted.
  if (context.ActionTime < save.nextUpdateAdEnergy)
    throw GameErrorWithMessage(CEC_Player::EnergyUpdateTimeNotReach, std::string(EnergyUpdateTimeMessages::Ads));

  save.currentEnergy += config->adsEnergyAmount;
  // The cool-down runs from this claim, not from the old deadline: with 600 seconds, a claim at
  // 1000 stores 1600, so 1599 is refused and 1600 passes.
  save.nextUpdateAdEnergy = context.ActionTime + config->adsEnergyCdSeconds;

  HandlerSupport::Save(context);
  HandlerSupport::SigmaWave(context)
      .AddName("watch_ad")
      .AddString("entrance", "ad")
      .AddString("item_id", "2")
      .AddNumber("item_amount", config->adsEnergyAmount)
      .Build();
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::ClaimAdEnergyHandle) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::ClaimAdEnergy)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
