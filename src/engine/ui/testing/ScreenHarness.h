#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/device/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Engine;
class GameObject;

// Drives screens headless the way a player would: it steps the engine's
// frames, and taps, touches, drags, presses back and types by handing input
// over in the input phase, through the same input store, raycaster and event
// system a window uses. Objects are named by path ("Canvas/Panel/OkButton",
// from a root object down; inactive ones are found too). It also reads labels
// and active states and keeps the log lines written while it lives.
//
// A tap on an object goes to the centre of its rectangle; what the player
// would meet there decides the outcome, and the tap is made anyway unless the
// object cannot be seen at all (not found, inactive, off the screen).
class ScreenHarness {
 public:
  enum class TapResult {
    Tapped,           // reached the object (or a part of it) with input on
    NotFound,         // no object at the path
    Inactive,         // not active in the hierarchy
    OffScreen,        // not on a canvas, or its centre lies outside the screen
    Blocked,          // something else, or nothing, is the top-most hit at its centre
    NotInteractable,  // reached, but the control does not take input now
    InputDisabled,    // reached, but the input switch is off
  };
  static const char* ToString(TapResult result);

  struct LogLine {
    LogLevel level;
    std::string message;
  };

  // Sets the screen's resolution; the engine must run on a virtual clock for
  // StepSeconds to be exact.
  explicit ScreenHarness(Engine& engine, int screenWidth = 1136, int screenHeight = 640);
  ~ScreenHarness();
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  Engine& engine() { return engine_; }
  void Step(int frames = 1);
  // Frames until this much unscaled time has passed.
  void StepSeconds(double seconds);

  GameObject* Find(const std::string& path) const;
  bool IsActive(const std::string& path) const;
  // The text of the first label on the object or below it, markup removed;
  // empty when there is none.
  std::string LabelText(const std::string& path) const;
  // The centre of the object's rectangle in screen pixels (origin lower-left).
  bool ScreenCenterOf(const std::string& path, Vector2& out) const;

  // A press and a release at the object's centre, one frame apart.
  TapResult Click(const std::string& path);
  // A press at the object's centre, moves by `by` over `frames` frames, a release.
  TapResult Drag(const std::string& path, Vector2 by, int frames = 5);
  // Raw touches, handed over in the next frame (several calls before a Step
  // make one frame of several fingers).
  void Touch(int fingerId, TouchPhase phase, Vector2 position, Vector2 delta = {});
  // Escape pressed in one frame and released in the next (the back key).
  void PressBack();
  // Text typed in one frame (to the selected field).
  void Type(const std::string& text);
  // A key pressed in one frame and released in the next.
  void PressKey(KeyCode key);

  std::vector<LogLine> logLines() const;
  bool LogContains(const std::string& part) const;
  void ClearLog();

 private:
  struct FrameInput {
    std::vector<engine::Touch> touches;
    std::vector<KeyCode> down;
    std::vector<KeyCode> up;
    std::string text;
  };
  FrameInput& Pending();
  void Feed();
  TapResult Check(const std::string& path, Vector2& at) const;

  Engine& engine_;
  std::deque<FrameInput> queue_;
  bool pendingOpen_ = false;
  Event<>::Token inputToken_ = 0;
  int logListener_ = 0;
  mutable std::mutex logMutex_;
  std::vector<LogLine> log_;
};

}  // namespace engine
