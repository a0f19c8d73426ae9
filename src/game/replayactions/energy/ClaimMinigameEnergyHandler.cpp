/*
 * Turns a list of mini-game cards into energy, with an optional video bonus, and moves the daily
 * timer on. The card limit is tested first, then the energy is summed from the configuration, and
 * then the timer is tested. The waves go out before the bonus and the card energy are added to the
 * record in one step.
 */
#include "game/replayactions/energy/ClaimMinigameEnergyHandler.h"

#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/MiniGameConfig.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/energy/RefillTime.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

void ClaimMinigameEnergyHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                           Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<ClaimMinigameEnergy>(baseAction);
  auto& save = *HandlerSupport::Proxy<LnF::Game::Data::PlayerSaveProxy>(context).Writer();
  auto config = HandlerSupport::RequireConfig<LnF::Game::Config::MiniGameConfig>(context, "MiniGame");

  // The card count is checked before the timer.
  const int64_t cardCount = action.Cards ? static_cast<int64_t>(action.Cards->size()) : 0;
  // With cardCount 12 and bitchCount 3, nine ids pass and ten are refused. The first operand is
  // widened so the subtraction is done in 64 bits. A none list counts as zero cards.
  if (cardCount > int64_t{config->cardCount} - config->bitchCount) throw GameError(CEC_Player::WrongMiniGameCard);

  int64_t sum = 0;
  if (action.Cards) {
    for (const auto& id : *action.Cards) {
      std::shared_ptr<LnF::Game::Config::MiniGameCard> card;
      // A none id or one the configuration does not know adds no energy, yet it has already
      // counted towards the limit above.
      if (id && config->TryGetMiniGameCard(*id, card)) sum += card->energy;
    }
  }

  if (context.ActionTime < save.nextUpdateMiniGameEnergy)
    throw GameErrorWithMessage(CEC_Player::EnergyUpdateTimeNotReach, std::string(EnergyUpdateTimeMessages::MiniGame));

  // This wave must be built before the bonus joins the sum, because it reports the card energy
  // alone.
  HandlerSupport::SigmaWave(context)
      .AddName("mini_game")
      .AddString("item_id", "2")
      .AddNumber("item_amount", sum)
      .AddNumber("is_claimed", 1)
      .Build();
  if (action.AdsWatched) {
    HandlerSupport::SigmaWave(context)
        .AddName("watch_ad")
        .AddString("entrance", "mini game")
        .AddString("item_id", "2")
        .AddNumber("item_amount", config->miniGameAdsEnergyAmount)
        .Build();
    // Cards worth 5 and 10 with a bonus of 20 give waves of 15 and 20, and 35 energy in the
    // record.
    sum += config->miniGameAdsEnergyAmount;
  }

  save.currentEnergy += sum;
  save.nextUpdateMiniGameEnergy = RefillTime::NextDaily(context.ActionTime, config->miniGameResetHourUTC);
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::ClaimMinigameEnergyHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::ClaimMinigameEnergy)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
