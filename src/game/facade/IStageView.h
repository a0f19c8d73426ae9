#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Data {

// One character standing on the stage, as the stage reports it.
struct StageCharacterView {
  int32_t position = 0;  // its CharacterPosition slot value
  Kestrix::BaseGame::Nullable<std::string> name;  // the name of its definition asset
  Kestrix::BaseGame::Nullable<std::string> expression;
  Kestrix::BaseGame::Nullable<std::string> avatar;
  // None when its model shows no props list at all.
  Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> adornments;
  Kestrix::BaseGame::Nullable<std::string> zoom;
};

// The live stage of the story scene, read for the progression snapshot.
class IStageView {
 public:
  virtual ~IStageView() = default;
  // The name of the active background data; none when no background is loaded.
  virtual Kestrix::BaseGame::Nullable<std::string> ActiveBackgroundName() const = 0;
  // The characters on screen, in the order of the stage's slot table.
  virtual std::vector<StageCharacterView> CharactersOnScreen() const = 0;
};

}  // namespace Lanternfall::Data
