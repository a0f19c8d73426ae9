#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/events/UIEvent.h"

namespace Lanternfall::UI {

// Named scene actions: a screen calls DoAction("opened") and the state of that
// name runs what the screen bound to it.
class UIState : public engine::Component {
 public:
  struct ActionState {
    std::string action;
    engine::UIEvent<> stateEvent;
  };

  // The first state of that name; nothing when none has it.
  void DoAction(const std::string& action);

  void RemapReferences(const engine::CloneMap& map) override {
    for (ActionState& state : states) state.stateEvent.Remap(map);
  }

  std::vector<ActionState> states;
};

}  // namespace Lanternfall::UI
