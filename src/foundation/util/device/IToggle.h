#pragma once
#include "engine/core/Event.h"

namespace Framework::Utils {

// An on/off control of a screen, as the components here need it; the UI
// toolkit's toggle is handed over through an adapter.
class IToggle {
 public:
  virtual ~IToggle() = default;
  virtual bool isOn() const = 0;
  // Raises onValueChanged when the state changes.
  virtual void SetIsOn(bool isOn) = 0;
  virtual engine::Event<bool>& onValueChanged() = 0;
};

}  // namespace Framework::Utils
