/*
 * Queues mouse, key and text input into frames and gives the engine one of them each time its
 * onInput event fires. The calls write into the newest queued frame, and open another when a
 * second button change, or the release of a key pressed in that same frame, would otherwise fall
 * together with the first. Feed takes from the front, so two mouse states are kept: the one last
 * handed over and the one the queue will end at.
 */
#include "app/host/InputFeed.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace Lanternfall::App {

InputFeed::InputFeed(engine::Engine& engine) : engine_(engine) {
  token_ = engine_.onInput.Add([this] { Feed(); });
}

InputFeed::~InputFeed() { engine_.onInput.Remove(token_); }

InputFeed::Frame& InputFeed::Open() {
  if (frames_.empty()) frames_.emplace_back();
  return frames_.back();
}

void InputFeed::MouseMove(engine::Vector2 position) {
  Frame& f = Open();
  f.mouseChanged = true;
  // A move keeps the queued button state, so dragging does not let go.
  f.pressed = queuedPressed_;
  f.position = position;
}

void InputFeed::MouseButton(engine::Vector2 position, bool pressed) {
  // Judged by the queued state, not the engine's: a repeated press only moves the mouse.
  if (pressed == queuedPressed_) {
    MouseMove(position);
    return;
  }
  // One press or release per frame: a second one waits for the next frame.
  if (!frames_.empty() && frames_.back().transition) frames_.emplace_back();
  Frame& f = Open();
  f.mouseChanged = true;
  f.transition = true;
  f.pressed = pressed;
  f.position = position;
  queuedPressed_ = pressed;
}

void InputFeed::MouseDown(engine::Vector2 position) { MouseButton(position, true); }

void InputFeed::MouseUp(engine::Vector2 position) { MouseButton(position, false); }

void InputFeed::Tap(engine::Vector2 position) {
  MouseDown(position);
  MouseUp(position);
}

void InputFeed::KeyDown(engine::KeyCode key) { Open().down.push_back(key); }

void InputFeed::KeyUp(engine::KeyCode key) {
  // A key pressed and released between two frames is down for one frame.
  Frame& f = Open();
  for (engine::KeyCode k : f.down) {
    if (k == key) {
      frames_.emplace_back().up.push_back(key);
      return;
    }
  }
  f.up.push_back(key);
}

void InputFeed::Text(const std::string& utf8) { Open().text += utf8; }

void InputFeed::Feed() {
  if (!frames_.empty()) {
    Frame f = std::move(frames_.front());
    frames_.pop_front();
    if (f.mouseChanged) {
      pressed_ = f.pressed;
      position_ = f.position;
      engine::Input::SetMouse(position_, pressed_);
    } else if (pressed_) {
      // A frame with only keys or text still renews a held mouse.
      engine::Input::SetMouse(position_, true);
    }
    for (engine::KeyCode k : f.down) engine::Input::PressKey(k);
    for (engine::KeyCode k : f.up) engine::Input::ReleaseKey(k);
    if (!f.text.empty()) engine::Input::AddText(f.text);
  } else if (pressed_) {
    // A held mouse is handed over every frame, or the touch would lapse.
    engine::Input::SetMouse(position_, true);
  }
}

}  // namespace Lanternfall::App
