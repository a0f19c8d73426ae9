#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/events/EventHandlers.h"

namespace Lanternfall::UI {

// A full-screen tap area (its object's graphic takes the taps) that raises OnClick.
class ScreenArea : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Event<> OnClick;

  // Raises OnClick when it has listeners.
  void HandleClick();
  void OnPointerClick(engine::PointerEventData&) override { HandleClick(); }
};

}  // namespace Lanternfall::UI
