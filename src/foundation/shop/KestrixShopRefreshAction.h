#pragma once
#include <cstdint>

#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class KestrixShopRefreshAction : public BaseAction {
 public:
  // The revision the client holds, 0 when none.
  int64_t rev = 0;
};

}  // namespace Kestrix::BaseGame
