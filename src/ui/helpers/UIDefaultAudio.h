#pragma once
#include <string>
#include <vector>

#include "engine/ui/events/EventTrigger.h"

namespace Lanternfall::UI {

// Settings of the default UI sound per pointer-event kind, kept with the
// content for the screen makers; the game reads none of it.
struct UIDefaultAudio {
  struct Data {
    engine::EventTriggerType type = engine::EventTriggerType::PointerClick;
    std::string audioEvent;
  };
  std::vector<Data> values;
};

}  // namespace Lanternfall::UI
