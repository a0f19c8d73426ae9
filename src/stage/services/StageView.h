#pragma once
#include "game/facade/IStageView.h"

namespace Framework {

// The stage snapshot the game rules read for the progression: the active
// location's name and every character on screen with its look.
class StageView : public Lanternfall::Data::IStageView {
 public:
  Kestrix::BaseGame::Nullable<std::string> ActiveBackgroundName() const override;
  std::vector<Lanternfall::Data::StageCharacterView> CharactersOnScreen() const override;
};

}  // namespace Framework
