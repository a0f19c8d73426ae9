#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game::Data {

// One character on stage at the last step.
class CharacterSnapshot : public Kestrix::BaseGame::SerializableDataBase {
 public:
  int32_t charaPosition = 0;  // a CharacterPosition slot value
  Kestrix::BaseGame::Nullable<std::string> charaName;
  Kestrix::BaseGame::Nullable<std::string> charaExpression;
  Kestrix::BaseGame::Nullable<std::string> charaAvatar;
  // None when the character reports none.
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> charaAdornments =
      std::vector<Kestrix::BaseGame::Nullable<std::string>>{};
  Kestrix::BaseGame::Nullable<std::string> charaZoom;
};

}  // namespace LnF::Game::Data
