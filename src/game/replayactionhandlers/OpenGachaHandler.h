#pragma once
#include <memory>

#include "foundation/replay/HandlerContext.h"
#include "foundation/base/IRandom.h"
#include "game/actions/OpenGacha.h"
#include "game/config/BonusConfig.h"
#include "game/responsedtos/OpenGachaDTO.h"

namespace LnF::ReplayActionHandlers {

// The server's side of OpenGacha, which the client never applies itself:
// one draw from the "Bonus" table with the session's generator.
class OpenGachaHandler final {
 public:
  // A group by group weight, then one of its items by item weight; each step
  // is one Next(total weight) of the generator, and entries without a
  // positive weight are never drawn. Refuses 0x17000C when no group has a
  // weight and 0x17000E when the drawn group has no item with one.
  static std::shared_ptr<LnF::Game::Config::BonusItem> Draw(Kestrix::BaseGame::IRandom& random,
                                                            const LnF::Game::Config::BonusConfig& bonus);

  // Spends one draw of the type's counter (Refer: referGachaTimes, UseItem:
  // gachaTimes; none left: 0x17000D, another type: 0x17000F), grants the item
  // drawn (a reward item through its item handler, a collectible as pieces;
  // anything else: 0x17000E), saves and answers the item. Refusals come
  // before any change.
  static std::shared_ptr<LnF::ResponseDTOs::OpenGachaDTO> Handle(Kestrix::BaseGame::HandlerContext& context,
                                                                 const LnF::Actions::OpenGacha& action);
};

}  // namespace LnF::ReplayActionHandlers
