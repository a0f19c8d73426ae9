#pragma once
#include <string>
#include <utility>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// The shop's free energy, once per player.
class ClaimOneTimeFreeEnergy : public Kestrix::BaseGame::ReplayAction {
 public:
  ClaimOneTimeFreeEnergy() = default;
  explicit ClaimOneTimeFreeEnergy(Kestrix::BaseGame::Nullable<std::string> sku) : sku(std::move(sku)) {}

  // The shop item the claim came from; stays on the client.
  Kestrix::BaseGame::Nullable<std::string> sku;
};

}  // namespace LnF::ReplayActions
