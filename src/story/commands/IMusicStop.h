#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that stops music (StopMusic).
// The story utilities replay these; the command classes implement them.
class IMusicStop {
 public:
  virtual ~IMusicStop() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> eventName() const = 0;
};

}  // namespace Framework
