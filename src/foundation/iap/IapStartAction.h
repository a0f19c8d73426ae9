#pragma once
#include <string>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class IapStartAction : public BaseAction {
 public:
  // The store product id; "bundld_id" on the wire.
  Nullable<std::string> bundleId;
  Nullable<std::string> offerId;
};

}  // namespace Kestrix::BaseGame
