/*
 * Passes the screens' requests to close or open input straight to the InputManager and keeps no
 * state.
 */
#include "ui/screens/ScreenInput.h"

#include "ui_anim/input/InputManager.h"

namespace Lanternfall::UI {

void ScreenInput::DisableInput() { Framework::UI::Animation::Utils::InputManager::DisableInput(); }

void ScreenInput::EnableInput() { Framework::UI::Animation::Utils::InputManager::EnableInput(); }

}  // namespace Lanternfall::UI
