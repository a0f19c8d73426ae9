#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace Lanternfall::UI {

// On a touch effect: once its finger lifts, the effect plays out its whole
// life and lingers at least destroyWaittingTime more, then goes.
class ScreenTouchEffectAutoDestroy : public engine::Component {
 public:
  float lifeTime = 1.0f;
  float destroyWaittingTime = 0.0f;
  // Real time since start-up when the effect started.
  double startTime = 0.0;

  // Starts the delayed removal of the effect's object.
  void Destroy();

 protected:
  void Start() override;

 private:
  engine::Routine DelayedDestroy();
  bool startTimeSet = false;
};

}  // namespace Lanternfall::UI
