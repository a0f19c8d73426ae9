#include "foundation/util/device/TouchInput.h"

#include <optional>
#include <utility>

#include "engine/time/Time.h"

namespace Framework::Utils {

namespace {

struct State {
  int frame = -1;
  std::vector<Touch> touches;
  std::optional<Touch> mouseTouch;
  bool mousePressed = false;
  engine::Vector2 mousePosition;
};

State& TheState() {
  static State state;
  return state;
}

// Drops what belongs to an earlier frame.
State& Current() {
  State& s = TheState();
  const int frame = engine::Time::frameCount();
  if (s.frame != frame) {
    s.frame = frame;
    s.touches.clear();
    s.mouseTouch.reset();
  }
  return s;
}

}  // namespace

void TouchInput::SetTouches(std::vector<Touch> touches) { Current().touches = std::move(touches); }

void TouchInput::SetMouse(engine::Vector2 position, bool pressed) {
  State& s = Current();
  s.mouseTouch.reset();
  if (pressed || s.mousePressed) {
    Touch t;
    t.fingerId = 0;
    t.position = position;
    if (!s.mousePressed) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = position - s.mousePosition;
      if (!pressed)
        t.phase = TouchPhase::Ended;
      else
        t.phase = position == s.mousePosition ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    s.mouseTouch = t;
  }
  s.mousePressed = pressed;
  s.mousePosition = position;
}

std::vector<Touch> TouchInput::touches() {
  State& s = Current();
  std::vector<Touch> all = s.touches;
  if (s.mouseTouch) all.push_back(*s.mouseTouch);
  return all;
}

void TouchInput::Reset() { TheState() = State(); }

}  // namespace Framework::Utils
