#pragma once
#include <string>

#include "foundation/actions/ReplayAction.h"

namespace Kestrix::BaseGame {

class KestrixShopRedeemAction : public ReplayAction {
 public:
  // Null until set. It travels as offer_id, and the replay base adds protocol_version.
  Nullable<std::string> offerId;
};

}  // namespace Kestrix::BaseGame
