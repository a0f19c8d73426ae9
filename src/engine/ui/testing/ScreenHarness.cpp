/*
 * Plays a user's input into a running engine and reports what the screen shows. Touches, keys and
 * text collect in a queue of frame inputs; each engine tick raises the input event, and Feed hands
 * one queued frame to the input store. Stepping closes the frame being filled, so later input
 * lands in a new one. Click and Drag first ask Check what lies at the object's centre, then send
 * the touches. Log lines arrive through a listener and are guarded by a mutex.
 */
#include "engine/ui/testing/ScreenHarness.h"

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/InputSwitch.h"
#include "engine/ui/text/Label.h"

namespace engine {

const char* ScreenHarness::ToString(TapResult r) {
  switch (r) {
    case TapResult::Tapped: return "Tapped";
    case TapResult::NotFound: return "NotFound";
    case TapResult::Inactive: return "Inactive";
    case TapResult::OffScreen: return "OffScreen";
    case TapResult::Blocked: return "Blocked";
    case TapResult::NotInteractable: return "NotInteractable";
    case TapResult::InputDisabled: return "InputDisabled";
  }
  return "?";
}

// Both callbacks capture this object, so they must be removed before it goes. The engine is held
// by reference and has to outlive the harness, whose destructor still uses it.
ScreenHarness::ScreenHarness(Engine& engine, int screenWidth, int screenHeight) : engine_(engine) {
  Screen::SetResolution(screenWidth, screenHeight);
  Input::Reset();
  inputToken_ = engine_.onInput.Add([this] { Feed(); });
  logListener_ = Log::AddListener([this](LogLevel level, std::string_view message, std::string_view) {
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.push_back({level, std::string(message)});
  });
}

ScreenHarness::~ScreenHarness() {
  Log::RemoveListener(logListener_);
  engine_.onInput.Remove(inputToken_);
}

// Returns the frame still open for input, or starts one. Two Touch calls before a Step therefore
// share a frame, while a Step between them gives each its own.
ScreenHarness::FrameInput& ScreenHarness::Pending() {
  if (!pendingOpen_ || queue_.empty()) {
    queue_.emplace_back();
    pendingOpen_ = true;
  }
  return queue_.back();
}

void ScreenHarness::Feed() {
  // A tick with nothing queued leaves the input store as it is.
  if (queue_.empty()) return;
  FrameInput in = std::move(queue_.front());
  queue_.pop_front();
  if (queue_.empty()) pendingOpen_ = false;
  Input::SetTouches(std::move(in.touches));
  for (KeyCode k : in.down) Input::PressKey(k);
  for (KeyCode k : in.up) Input::ReleaseKey(k);
  if (!in.text.empty()) Input::AddText(in.text);
}

void ScreenHarness::Step(int frames) {
  // Closing happens even for zero frames, so Step(0) between two touches queues them as two
  // separate frames without ticking.
  pendingOpen_ = false;
  for (int i = 0; i < frames; ++i) engine_.Tick();
}

void ScreenHarness::StepSeconds(double seconds) {
  pendingOpen_ = false;
  double end = Time::unscaledTime() + seconds;
  // The frame that reaches the time is stepped too; a zero wait steps one frame.
  do {
    // The tolerance absorbs rounding: ten frames of 0.1 s add up to 0.9999999999999999, and
    // without it a wait of 1 s would step an eleventh.
    engine_.Tick();
  } while (Time::unscaledTime() < end - 1e-9);
}

GameObject* ScreenHarness::Find(const std::string& path) const {
  std::vector<std::string> parts;
  std::stringstream ss(path);
  for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
  // An empty path has no parts. A leading slash makes the first part empty, so it is not skipped;
  // a trailing slash adds no part.
  if (parts.empty()) return nullptr;
  for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
    // Roots sharing the first name are tried in turn until one holds the whole path. Below a root,
    // only the first child with a matching name is followed.
    if (t->parent() || t->gameObject()->name() != parts[0]) continue;
    Transform* at = t;
    for (size_t i = 1; at && i < parts.size(); ++i) {
      Transform* next = nullptr;
      for (Transform* child : at->children()) {
        if (child->gameObject()->name() == parts[i]) {
          next = child;
          break;
        }
      }
      at = next;
    }
    if (at) return at->gameObject();
  }
  return nullptr;
}

bool ScreenHarness::IsActive(const std::string& path) const {
  GameObject* o = Find(path);
  return o && o->activeInHierarchy();
}

std::string ScreenHarness::LabelText(const std::string& path) const {
  GameObject* o = Find(path);
  // An empty result may mean a missing object, no label or a label without text; use Find to tell
  // them apart.
  if (!o) return {};
  Label* label = o->GetComponentInChildren<Label>(true);
  return label ? label->plainText() : std::string();
}

bool ScreenHarness::ScreenCenterOf(const std::string& path, Vector2& out) const {
  GameObject* o = Find(path);
  if (!o) return false;
  auto* rt = dynamic_cast<RectTransform*>(o->transform());
  Canvas* canvas = nullptr;
  // Stops at the nearest canvas on the way up; its root canvas then does the conversion to screen
  // pixels.
  for (Transform* t = o->transform(); t && !canvas; t = t->parent()) canvas = t->gameObject()->GetComponent<Canvas>();
  if (!rt || !canvas) return false;
  // Canvases are brought up to date before the rectangle is read, so that pending changes count in
  // the centre.
  Canvas::ForceUpdateCanvases();
  out = canvas->rootCanvas()->LocalToScreen(rt, rt->rect().center());
  return true;
}

// The order of the tests decides the outcome when several apply: a covered object is Blocked even
// while input is off, and InputDisabled comes before NotInteractable. `at` holds the centre once
// the off-screen tests are passed.
ScreenHarness::TapResult ScreenHarness::Check(const std::string& path, Vector2& at) const {
  GameObject* o = Find(path);
  if (!o) return TapResult::NotFound;
  if (!o->activeInHierarchy()) return TapResult::Inactive;
  if (!ScreenCenterOf(path, at)) return TapResult::OffScreen;
  if (at.x < 0 || at.y < 0 || at.x > Screen::width() || at.y > Screen::height()) return TapResult::OffScreen;
  EventSystem* es = EventSystem::current();
  // Without an event system there are no hits, which ends as Blocked.
  std::vector<RaycastResult> hits = es ? es->RaycastAll(at) : std::vector<RaycastResult>();
  GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
  if (!top || !top->transform()->IsChildOf(o->transform())) return TapResult::Blocked;
  if (!InputSwitch::IsInputEnabled()) return TapResult::InputDisabled;
  GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(top);
  // The press handler is asked for only when nothing takes clicks. With no handler at all the
  // result is still Tapped, as the object was the top-most hit.
  if (!handler) handler = ExecuteEvents::GetEventHandler<IPointerDownHandler>(top);
  if (handler) {
    if (auto* s = handler->GetComponent<Selectable>(); s && !s->IsInteractable()) return TapResult::NotInteractable;
  }
  return TapResult::Tapped;
}

ScreenHarness::TapResult ScreenHarness::Click(const std::string& path) {
  Vector2 at;
  // The outcome is settled before the press, so whatever the tap itself changes on screen does not
  // alter the result.
  TapResult result = Check(path, at);
  if (result == TapResult::NotFound || result == TapResult::Inactive || result == TapResult::OffScreen) return result;
  // Input the caller has already queued stays in a frame of its own instead of merging with the
  // press.
  pendingOpen_ = false;
  Touch(0, TouchPhase::Began, at);
  Step(1);
  Touch(0, TouchPhase::Ended, at);
  Step(1);
  return result;
}

ScreenHarness::TapResult ScreenHarness::Drag(const std::string& path, Vector2 by, int frames) {
  Vector2 at;
  TapResult result = Check(path, at);
  if (result == TapResult::NotFound || result == TapResult::Inactive || result == TapResult::OffScreen) return result;
  // At least one move, which also keeps the division below from dividing by zero. A drag by (100,
  // 0) over 5 frames moves 20 at a time and steps 7 frames with press and release.
  frames = std::max(1, frames);
  pendingOpen_ = false;
  Touch(0, TouchPhase::Began, at);
  Step(1);
  Vector2 step = by / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    at += step;
    Touch(0, TouchPhase::Moved, at, step);
    Step(1);
  }
  Touch(0, TouchPhase::Ended, at);
  Step(1);
  return result;
}

void ScreenHarness::Touch(int fingerId, TouchPhase phase, Vector2 position, Vector2 delta) {
  Pending().touches.push_back(engine::Touch{fingerId, position, delta, phase});
}

void ScreenHarness::PressBack() { PressKey(KeyCode::Escape); }

void ScreenHarness::PressKey(KeyCode key) {
  pendingOpen_ = false;
  Pending().down.push_back(key);
  Step(1);
  // The Step before has closed the frame, so the release opens a new one; in a shared frame Feed
  // would press and release the key in the same tick.
  Pending().up.push_back(key);
  Step(1);
}

void ScreenHarness::Type(const std::string& text) {
  pendingOpen_ = false;
  Pending().text += text;
  Step(1);
}

// Returns a copy made under the lock, so callers can walk it while new lines are being logged.
std::vector<ScreenHarness::LogLine> ScreenHarness::logLines() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_;
}

bool ScreenHarness::LogContains(const std::string& part) const {
  // Searches the copy from logLines, which does the locking; taking the mutex here as well would
  // lock it twice on one thread.
  for (const LogLine& l : logLines()) {
    if (l.message.find(part) != std::string::npos) return true;
  }
  return false;
}

void ScreenHarness::ClearLog() {
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.clear();
}

}  // namespace engine
