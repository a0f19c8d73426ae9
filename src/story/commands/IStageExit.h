#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that takes a character off the stage (CharacterLeave).
// The story utilities replay these; the command classes implement them.
class IStageExit {
 public:
  virtual ~IStageExit() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> characterName() const = 0;
  // Whether the characters who stay move to fill the slots.
  virtual bool reposition() const = 0;
};

}  // namespace Framework
