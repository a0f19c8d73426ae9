#pragma once
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that sets a character's clothing and props.
class IAnimAvatar {
 public:
  virtual ~IAnimAvatar() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> avatar() const = 0;
  // None when the command names no props list.
  virtual Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>> adornment() const = 0;
  virtual Kestrix::BaseGame::Nullable<std::string> characterName() const = 0;
};

}  // namespace Framework
