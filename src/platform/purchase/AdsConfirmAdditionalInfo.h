#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "ui/minigame/MiniGameServices.h"

namespace Lanternfall::Platform {

// The energy label of the watch-a-video confirmation.
class AdsConfirmAdditionalInfo : public engine::Component, public UI::IEnergyAmountDisplay {
 public:
  engine::Handle<engine::Label> energyLabel;

  // Shows "+" and the energy, as "+3" (and "+0").
  void SetEnergy(int energy) override;
};

}  // namespace Lanternfall::Platform
