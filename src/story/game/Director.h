#pragma once
#include <functional>
#include <memory>

#include "engine/routine/Routine.h"

namespace Framework {
class ICharacterDefinition;
}  // namespace Framework

namespace Lanternfall {

// The scripted camera direction player. The stage's directed entrance does
// the work; this one only waits a frame, uses none of its arguments and
// never calls back. Nothing calls it.
class Director {
 public:
  static engine::Routine PlayDirector(std::shared_ptr<const Framework::ICharacterDefinition> character,
                                      std::shared_ptr<const void> background, std::shared_ptr<const void> directorData,
                                      std::function<void()> onComplete);
};

}  // namespace Lanternfall
