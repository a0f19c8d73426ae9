#pragma once
#include <map>

#include "engine/input/Touch.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class EventSystem;

// The standard pointer and touch input module, on the event system's object.
// Per finger (the mouse is finger 0), from the frame's touches:
//   a press enters the top-most hit, deselects when the hit has another select
//   handler, and sends down to the nearest down handler (or, lacking one, makes
//   the nearest click handler the pressed object); the nearest drag handler is
//   remembered;
//   a move past the drag threshold ends the chance of a click and begins the
//   drag when there is a drag handler (a pressed object other than the drag
//   handler then gets its up); moves while dragging send drag;
//   a release sends up to the pressed object, click when the release is over
//   the same click handler and the click was not lost, end-drag after a drag,
//   and leaves the object it was over. A cancelled touch ends the same way
//   without a click.
// Each frame the selected object gets its update (typed text).
class StandaloneInputModule : public UIBehaviour {
 public:
  void Process(EventSystem& eventSystem);
  // The pointers in progress, by finger.
  const std::map<int, PointerEventData>& pointers() const { return pointers_; }

 protected:
  void OnDisable() override;

 private:
  void ProcessTouch(EventSystem& es, const Touch& touch);
  void ProcessPress(EventSystem& es, PointerEventData& p, GameObject* over);
  void ProcessRelease(PointerEventData& p, GameObject* over, bool canceled);
  void ProcessDrag(EventSystem& es, PointerEventData& p);
  static void HandleEnterExit(PointerEventData& p, GameObject* newEnter);

  std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
