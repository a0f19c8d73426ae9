#pragma once
#include <functional>
#include <memory>

#include "engine/routine/Routine.h"
#include "resources/game/GameResource.h"

namespace Lanternfall {

// The base-resource start-up: install the built-in content, then hand the
// client settings of the bundle "gameconfig" to their owners.
class GameReourceExtensions {
 public:
  // The social settings step: loads "SocialConfig" and hands it to the social
  // manager. The social layer sets it at start-up; without one the step is skipped.
  using StartUpStep = std::function<engine::Routine(GameResource& resource)>;
  static void SetSocialStartUp(StartUpStep step) { socialStartUp() = std::move(step); }

  // Does nothing once it has run to its end, unless froce. Called while it
  // runs, it waits for the running start-up instead of starting a second one.
  // A failed step (no bundle manifest, say) fails every waiter.
  static engine::Routine TryInitializeBaseRes(GameResource* resource, bool froce);
  static bool IsRunning() { return running() && !running()->done; }

  // Set once the start-up has run to its end.
  static inline bool isInited = false;

 private:
  static engine::Routine Run(GameResource* resource);
  static StartUpStep& socialStartUp();
  static std::shared_ptr<GameResource::Outcome>& running();
};

}  // namespace Lanternfall
