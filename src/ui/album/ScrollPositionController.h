#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventData.h"

namespace Lanternfall::UI {

// The scroll position of a carousel in item units (item i sits at position
// i), moved by drags, by inertia and by timed scrolls, and snapped to the
// nearest item once a drag lets go. It reports every new position and the
// item it is heading for.
class ScrollPositionController : public engine::Component {
 public:
  enum class ScrollDirection { Vertical, Horizontal };
  struct Snap {
    bool enable = true;
    // Items per second under which inertia gives way to the snap.
    float velocityThreshold = 0.5f;
    float duration = 0.3f;
  };

  ScrollPositionController() = default;
  ScrollPositionController(const ScrollPositionController&) = default;

  // Positions outside 0 .. count - 1 are clamped; the item reported then is the clamped one.
  void SetDataCount(int count);
  int dataCount() const { return dataCount_; }
  // Straight to the item: selected, then placed there, this frame.
  void JumpTo(int index);
  // Eases from the present position to the item over duration seconds; the
  // item is selected at once and the last step lands on it exactly.
  void ScrollTo(int index, float duration);

  void OnBeginDrag(engine::PointerEventData& e);
  void OnDrag(engine::PointerEventData& e);
  void OnEndDrag(engine::PointerEventData& e);

  float currentScrollPosition() const { return currentScrollPosition_; }
  int currentItemIndex() const { return currentItemIndex_; }
  bool dragging() const { return dragging_; }
  bool autoScrolling() const { return autoScroll_.enable; }

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(viewport); }

  // The area whose length a drag must cover to move scrollSensitivity items.
  engine::Handle<engine::RectTransform> viewport;
  ScrollDirection directionOfRecognize = ScrollDirection::Horizontal;
  float scrollSensitivity = 1.0f;
  bool inertia = true;
  // The share of speed kept after one second of free flight.
  float decelerationRate = 0.03f;
  Snap snap;

  engine::Event<float> OnUpdatePosition;
  engine::Event<int> OnItemSelected;

 protected:
  void Update() override;

 private:
  struct AutoScroll {
    bool enable = false;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
  };

  int Destination(int index) const;
  float Clamped(float position) const;
  float DragLength() const;
  void UpdatePosition(float position);
  void ItemSelected(int index);

  int dataCount_ = 0;
  float currentScrollPosition_ = 0.0f;
  int currentItemIndex_ = -1;
  bool dragging_ = false;
  float velocity_ = 0.0f;
  float prevScrollPosition_ = 0.0f;
  AutoScroll autoScroll_;
};

}  // namespace Lanternfall::UI
