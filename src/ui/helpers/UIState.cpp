/*
 * Compares names exactly, in list order, and stops after the first match has run.
 */
#include "ui/helpers/UIState.h"

namespace Lanternfall::UI {

void UIState::DoAction(const std::string& action) {
  for (ActionState& state : states) {
    if (state.action == action) {
      state.stateEvent.Invoke();
      return;
    }
  }
}

}  // namespace Lanternfall::UI
