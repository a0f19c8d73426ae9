#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine {

class EventSystem;
class GameObject;

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
  virtual ~BaseEventData() = default;
  EventSystem* eventSystem() const { return eventSystem_; }
  // A handler that used the event says so; the sender may stop there.
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  EventSystem* eventSystem_;
  bool used_ = false;
};

// One pointer (a finger; the mouse is finger 0) from press to release.
class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = 0;
  Vector2 position;       // screen pixels, origin lower-left
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the press began
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerEnter;     // the object the pointer is over
  Handle<GameObject> pointerPress;     // the handler of the press (down, else click)
  Handle<GameObject> rawPointerPress;  // what the press hit
  Handle<GameObject> pointerDrag;      // the handler of drags for this press
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;
  int clickCount = 0;
  double clickTime = 0.0;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
