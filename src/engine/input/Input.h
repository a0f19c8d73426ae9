#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// The input of the current frame, handed over once per frame in the engine's
// input phase (Engine::onInput) by the platform layer (a window's events, the
// screen-test harness). Everything that reads input (the UI event system, the
// game's touch events, the back key) reads this one store. What was handed over
// in an earlier frame is gone, except which keys are held. Main thread only.
class Input {
 public:
  // The platform's touches of this frame, in its order.
  static void SetTouches(std::vector<Touch> touches);
  // The mouse of this frame, which acts as finger 0: a press begins a touch,
  // holding it moves (or holds still), a release ends it.
  static void SetMouse(Vector2 position, bool pressed);
  // This frame's touches, the mouse's last.
  static std::vector<Touch> touches();

  // Key transitions of this frame.
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Held now (pressed in this or an earlier frame and not released since).
  static bool GetKey(KeyCode key);
  // Any key held or the mouse button down.
  static bool anyKey();

  // Text typed this frame (UTF-8), appended in the order it came.
  static void AddText(const std::string& utf8);
  static const std::string& inputString();

  // Forgets everything, held keys and the mouse included.
  static void Reset();
};

}  // namespace engine
