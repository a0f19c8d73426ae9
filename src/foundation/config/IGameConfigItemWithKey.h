#pragma once
// An element of a configuration list that can be looked up by key; the cache
// maps of a configuration are filled from such lists.
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class IGameConfigItemWithKey {
 public:
  virtual ~IGameConfigItemWithKey() = default;
  virtual Nullable<std::string> GetConfigItemKey() const = 0;
};

}  // namespace Kestrix::BaseGame
