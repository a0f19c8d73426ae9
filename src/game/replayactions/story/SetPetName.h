/*
 * Carries the pet name a player has chosen, or none, to the pre-handler that checks it and stores
 * it.
 */
#pragma once
#include <string>
#include <utility>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

class SetPetName : public Kestrix::BaseGame::ReplayAction {
 public:
  SetPetName() = default;
  explicit SetPetName(Kestrix::BaseGame::Nullable<std::string> petName) : PetName(std::move(petName)) {}

  Kestrix::BaseGame::Nullable<std::string> PetName;  // "petName"
};

}  // namespace LnF::ReplayActions
