#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that sets a character's zoom preset.
class IAnimZoom {
 public:
  virtual ~IAnimZoom() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> zoom() const = 0;
  virtual Kestrix::BaseGame::Nullable<std::string> characterName() const = 0;
};

}  // namespace Framework
