#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {
class Engine;
}

namespace Lanternfall::App {

// Hands the platform's input (a window's mouse and keys, the auto-player's
// taps) to the engine in its input phase, one frame's worth at a time. A
// press and its release that arrive between two frames are handed over in two
// frames, so a quick click is never lost; the mouse acts as finger 0.
// Positions are screen pixels, origin lower-left.
class InputFeed {
 public:
  explicit InputFeed(engine::Engine& engine);
  ~InputFeed();
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  void MouseMove(engine::Vector2 position);
  void MouseDown(engine::Vector2 position);
  void MouseUp(engine::Vector2 position);
  // A press, then a release in the next frame.
  void Tap(engine::Vector2 position);
  void KeyDown(engine::KeyCode key);
  void KeyUp(engine::KeyCode key);
  void Text(const std::string& utf8);

  bool mousePressed() const { return pressed_; }
  // Nothing waits to be handed over.
  bool idle() const { return frames_.empty(); }

 private:
  struct Frame {
    bool mouseChanged = false;
    bool transition = false;
    bool pressed = false;
    engine::Vector2 position;
    std::vector<engine::KeyCode> down;
    std::vector<engine::KeyCode> up;
    std::string text;
  };
  Frame& Open();
  void MouseButton(engine::Vector2 position, bool pressed);
  void Feed();

  engine::Engine& engine_;
  engine::Event<>::Token token_ = 0;
  std::deque<Frame> frames_;
  // The mouse as the engine last saw it.
  bool pressed_ = false;
  engine::Vector2 position_;
  // What the frames queued so far leave the mouse at.
  bool queuedPressed_ = false;
};

}  // namespace Lanternfall::App
