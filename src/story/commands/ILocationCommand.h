#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that shows a location (Location).
// The story utilities replay these; the command classes implement them.
class ILocationCommand {
 public:
  virtual ~ILocationCommand() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> backgroundName() const = 0;
};

}  // namespace Framework
