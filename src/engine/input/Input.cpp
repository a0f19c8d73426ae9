/*
 * Keeps one store of input that the platform side fills and the readers query. Apart from Reset,
 * each call goes through Current(), which notices a new frame by its number and clears what
 * belonged to the old one, so no separate end-of-frame call is needed. Held keys, the mouse button
 * and the mouse position survive that clearing, because the next frame's answers are built on
 * them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct State {
  // Differs from the 0 that FrameNow gives without an engine.
  int frame = -1;
  std::vector<Touch> touches;
  std::optional<Touch> mouseTouch;
  bool mousePressed = false;
  Vector2 mousePosition;
  std::vector<KeyCode> down;
  std::vector<KeyCode> up;
  std::vector<KeyCode> held;
  std::string text;
};

State& TheState() {
  static State state;
  return state;
}

// Without an engine the frame number stays 0, so input then piles up until Reset.
int FrameNow() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->frameClock().frameCount() : 0;
}

// Drops what belongs to an earlier frame.
State& Current() {
  State& s = TheState();
  const int frame = FrameNow();
  if (s.frame != frame) {
    s.frame = frame;
    s.touches.clear();
    s.mouseTouch.reset();
    s.down.clear();
    s.up.clear();
    s.text.clear();
  }
  return s;
}

bool Has(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void Input::SetTouches(std::vector<Touch> touches) { Current().touches = std::move(touches); }

void Input::SetMouse(Vector2 position, bool pressed) {
  State& s = Current();
  s.mouseTouch.reset();
  // The frame of the release still needs a touch to carry Ended, hence the look at the previous
  // state. Pressed at (5,5), pressed at (8,5), then released there gives Began, Moved with a delta
  // of (3,0), and Ended.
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

std::vector<Touch> Input::touches() {
  State& s = Current();
  std::vector<Touch> all = s.touches;
  if (s.mouseTouch) all.push_back(*s.mouseTouch);
  return all;
}

void Input::PressKey(KeyCode key) {
  State& s = Current();
  s.down.push_back(key);
  // A repeated press counts as down again, but the key is listed as held once.
  if (!Has(s.held, key)) s.held.push_back(key);
}

void Input::ReleaseKey(KeyCode key) {
  State& s = Current();
  s.up.push_back(key);
  std::erase(s.held, key);
}

bool Input::GetKeyDown(KeyCode key) { return Has(Current().down, key); }
bool Input::GetKeyUp(KeyCode key) { return Has(Current().up, key); }
bool Input::GetKey(KeyCode key) { return Has(Current().held, key); }
bool Input::anyKey() {
  const State& s = Current();
  return !s.held.empty() || s.mousePressed;
}

void Input::AddText(const std::string& utf8) { Current().text += utf8; }
// The reference is to the store's own text, which the first call of a later frame clears.
const std::string& Input::inputString() { return Current().text; }

void Input::Reset() { TheState() = State(); }

}  // namespace engine
