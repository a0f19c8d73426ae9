#pragma once
#include <memory>

#include "stage/services/ICharacterAssets.h"
#include "stage/services/ILocationAssets.h"

namespace Framework {

// The lookups of the story asset loader the stage reads. The loader installs
// them when it starts; until then each is absent and the stage does without.
struct StageAssets {
  std::shared_ptr<ILocationAssets> location;
  std::shared_ptr<ICharacterAssets> characters;

  // Main thread only.
  static StageAssets& Current();
  static void Reset();
};

}  // namespace Framework
