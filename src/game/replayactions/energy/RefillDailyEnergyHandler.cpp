/*
 * Raises the basic energy to the configured daily ceiling once the stored refill time is reached,
 * then sets the next one through RefillTime::NextDaily. The checks come first, then the changes to
 * the save, then HandlerSupport::Save, and last a receive_energy record built from the changed
 * values. Bonus energy plays no part.
 */
#include "game/replayactions/energy/RefillDailyEnergyHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/replayactions/energy/RefillTime.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void RefillDailyEnergyHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                         Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  HandlerSupport::Action<RefillDailyEnergy>(baseAction);
  auto& saveProxy = HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context);
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::PlayerConfig>(context, "Player");
  auto& save = *saveProxy.Writer();

  if (context.ActionTime < save.nextUpdateDailyEnergy)
    throw GameErrorWithMessage(CEC_Player::EnergyUpdateTimeNotReach, std::string(EnergyUpdateTimeMessages::Daily));
  // Read before anything changes: a damaged claim count fails the action, not half of it.
  saveProxy.GetDailyRewardClaimTimes();

  // Energy at or above the ceiling is not cut, and the claim still counts with 0 gained. With a
  // ceiling of 100, 30 becomes 100 with 70 gained, while 130 stays 130.
  int64_t gained = 0;
  if (save.currentEnergy < config->maxDailyEnergy) {
    gained = config->maxDailyEnergy - save.currentEnergy;
    save.currentEnergy = config->maxDailyEnergy;
  }
  // Counted from the action time, not from the old timer, so missed days give one refill, not
  // several. With hour 5, an action at 10:00 UTC sets 05:00 of the next day.
  save.nextUpdateDailyEnergy = RefillTime::NextDaily(context.ActionTime, config->dailyEnergyRefillHourUTC);
  saveProxy.RecordDailyRewardClaim();

  HandlerSupport::Save(context);
  HandlerSupport::SigmaWave(context)
      .AddName("receive_energy")
      .AddNumber("energy", gained)
      .AddNumber("energy_current", save.currentEnergy)
      .AddNumber("claim_day", saveProxy.GetDailyRewardClaimTimes())
      .Build();
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::RefillDailyEnergyHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::RefillDailyEnergy)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
