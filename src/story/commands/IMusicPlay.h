#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that plays music or a sound (PlayMusic).
// The story utilities replay these; the command classes implement them.
class IMusicPlay {
 public:
  virtual ~IMusicPlay() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> eventName() const = 0;
  // A sound effect, not tracked music.
  virtual bool isOneShot() const = 0;
};

}  // namespace Framework
