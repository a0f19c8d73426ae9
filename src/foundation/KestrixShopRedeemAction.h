/*
 * Replay action that names the shop offer to redeem; offerId is none until set.
 */
#pragma once
#include <string>

#include "foundation/ReplayAction.h"

namespace Kestrix::BaseGame {

class KestrixShopRedeemAction : public ReplayAction {
 public:
  Nullable<std::string> offerId;
};

}  // namespace Kestrix::BaseGame
