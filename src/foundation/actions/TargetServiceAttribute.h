#pragma once
#include "foundation/actions/TargetServiceEnum.h"

namespace Kestrix::BaseGame {

// Names the service a class of actions is meant for. No action carries one.
class TargetServiceAttribute {
 public:
  TargetServiceAttribute() = default;

  TargetServiceEnum Service = TargetServiceEnum::NoSet;
};

}  // namespace Kestrix::BaseGame
