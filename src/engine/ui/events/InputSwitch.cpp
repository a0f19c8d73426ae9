/*
 * Forwards static calls to whichever event system is current at that moment, so callers need not
 * hold one; nothing is stored here.
 */
#include "engine/ui/events/InputSwitch.h"

#include "engine/ui/events/EventSystem.h"

namespace engine {

void InputSwitch::DisableInput() {
  if (EventSystem* es = EventSystem::current()) es->RequestInput(false);
}

void InputSwitch::EnableInput() {
  if (EventSystem* es = EventSystem::current()) es->RequestInput(true);
}

bool InputSwitch::IsInputEnabled() {
  EventSystem* es = EventSystem::current();
  return !es || es->inputEnabled();
}

}  // namespace engine
