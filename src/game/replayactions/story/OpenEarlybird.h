#pragma once
#include <string>
#include <utility>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// Starts the early-bird offer's clock on the title's first play.
class OpenEarlybird : public Kestrix::BaseGame::ReplayAction {
 public:
  OpenEarlybird() = default;
  explicit OpenEarlybird(Kestrix::BaseGame::Nullable<std::string> earlybirdId) : EarlybirdId(std::move(earlybirdId)) {}

  Kestrix::BaseGame::Nullable<std::string> EarlybirdId;  // "EarlybirdId"
};

}  // namespace LnF::ReplayActions
