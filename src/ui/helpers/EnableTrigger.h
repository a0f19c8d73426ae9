#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/events/UIEvent.h"

namespace Lanternfall::UI {

// Runs its events a while after the object is enabled (a hint that appears,
// a button that wakes up); disabling the object first cancels it.
class EnableTrigger : public engine::Component {
 public:
  void Trigger() { events.Invoke(); }

  void RemapReferences(const engine::CloneMap& map) override { events.Remap(map); }

  // Seconds of game time.
  float interval = 1.0f;
  engine::UIEvent<> events;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine TriggerLater(float seconds);
};

}  // namespace Lanternfall::UI
