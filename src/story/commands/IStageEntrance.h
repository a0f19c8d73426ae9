#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that brings a character on the stage (CharacterEnter).
// The story utilities replay these; the command classes implement them.
class IStageEntrance {
 public:
  virtual ~IStageEntrance() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> characterName() const = 0;
};

}  // namespace Framework
