#pragma once

namespace engine {

// The global input switch over the current event system (see EventSystem):
// requests are not counted; the last one before the end of the frame wins and
// is applied there, so off then on in one frame changes nothing. Without an
// event system there is nothing to switch and requests are dropped.
class InputSwitch {
 public:
  static void DisableInput();
  static void EnableInput();
  // The applied state; true without an event system.
  static bool IsInputEnabled();
};

}  // namespace engine
