#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// An affinity check with its secret scene (AffinityCheck).
// The story utilities replay these; the command classes implement them.
class ISecretSceneCheck {
 public:
  virtual ~ISecretSceneCheck() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> secretSceneName() const = 0;
};

}  // namespace Framework
