/*
 * Turns drags, leftover speed and timed scrolls into one position in item units, and reports
 * changes through two events. The drag handlers move the position directly, while Update measures
 * the drag's speed and, after release, either advances a timed scroll or spends the speed as
 * inertia. Inertia that runs out or meets an end hands over to ScrollTo when snapping is on. The
 * item count bounds all targets, so SetDataCount comes first.
 */
#include "ui/album/ScrollPositionController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/Canvas.h"

namespace Lanternfall::UI {

void ScrollPositionController::SetDataCount(int count) { dataCount_ = std::max(0, count); }

// The upper bound stays at 0 or more, which std::clamp needs for an empty list. With 5 items,
// index 7 becomes 4; with none, any index becomes 0.
int ScrollPositionController::Destination(int index) const { return std::clamp(index, 0, std::max(0, dataCount_ - 1)); }

float ScrollPositionController::Clamped(float position) const {
  return std::clamp(position, 0.0f, static_cast<float>(std::max(0, dataCount_ - 1)));
}

float ScrollPositionController::DragLength() const {
  engine::RectTransform* area = viewport.Get();
  if (!area) area = gameObject()->GetComponent<engine::RectTransform>();
  float length = 0.0f;
  if (area) {
    const engine::Rect r = area->rect();
    length = directionOfRecognize == ScrollDirection::Horizontal ? r.width : r.height;
  }
  // Drags come in screen pixels; the area is measured in canvas units.
  float scale = 1.0f;
  // The nearest canvas at or above this object sets the scale; with none it stays 1.
  for (engine::Transform* t = transform(); t; t = t->parent())
    if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>()) {
      scale = canvas->scaleFactor();
      break;
    }
  length *= scale;
  // OnDrag divides by this, so a missing or empty area yields 1 instead of 0.
  return length > 0.0f ? length : 1.0f;
}

void ScrollPositionController::UpdatePosition(float position) {
  currentScrollPosition_ = position;
  OnUpdatePosition.Invoke(position);
}

void ScrollPositionController::ItemSelected(int index) {
  currentItemIndex_ = index;
  OnItemSelected.Invoke(index);
}

void ScrollPositionController::JumpTo(int index) {
  autoScroll_ = {};
  velocity_ = 0.0f;
  dragging_ = false;
  const int destination = Destination(index);
  ItemSelected(destination);
  prevScrollPosition_ = static_cast<float>(destination);
  UpdatePosition(static_cast<float>(destination));
}

void ScrollPositionController::ScrollTo(int index, float duration) {
  velocity_ = 0.0f;
  const int destination = Destination(index);
  autoScroll_ = {true, std::max(0.0f, duration), 0.0f, currentScrollPosition_, static_cast<float>(destination)};
  ItemSelected(destination);
}

void ScrollPositionController::OnBeginDrag(engine::PointerEventData&) {
  autoScroll_ = {};
  dragging_ = true;
  velocity_ = 0.0f;
  prevScrollPosition_ = currentScrollPosition_;
}

void ScrollPositionController::OnDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  const float delta = directionOfRecognize == ScrollDirection::Horizontal ? e.delta.x : e.delta.y;
  // Dragging the content to the left brings the next item.
  const float sign = directionOfRecognize == ScrollDirection::Horizontal ? -1.0f : 1.0f;
  // With sensitivity 1, dragging 300 pixels left across a 600-pixel area adds half an item.
  UpdatePosition(Clamped(currentScrollPosition_ + sign * delta / DragLength() * scrollSensitivity));
}

void ScrollPositionController::OnEndDrag(engine::PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  // A fast release keeps its speed for Update to spend; a slow one, or one with inertia off, does
  // not coast.
  if (!inertia || std::abs(velocity_) < snap.velocityThreshold) {
    velocity_ = 0.0f;
    if (snap.enable) ScrollTo(static_cast<int>(std::lround(currentScrollPosition_)), snap.duration);
  }
}

void ScrollPositionController::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  if (autoScroll_.enable) {
    autoScroll_.elapsed += dt;
    const float t = autoScroll_.duration > 0.0f ? std::min(1.0f, autoScroll_.elapsed / autoScroll_.duration) : 1.0f;
    // Cubic ease-out: at half the duration, 1 - 0.5^3 = 0.875 of the distance is covered.
    const float eased = 1.0f - std::pow(1.0f - t, 3.0f);
    float position = autoScroll_.from + (autoScroll_.to - autoScroll_.from) * eased;
    // The last step lands on the item itself, not a rounding short of it,
    // and is the one step reported when the scroll does not move.
    const bool last = t >= 1.0f;
    if (last) {
      position = autoScroll_.to;
      autoScroll_.enable = false;
    }
    if (last || position != currentScrollPosition_) UpdatePosition(position);
  } else if (!dragging_ && velocity_ != 0.0f) {
    // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of half a
    // second keep as much speed as one of a full second.
    velocity_ *= std::pow(decelerationRate, dt);
    const float position = Clamped(currentScrollPosition_ + velocity_ * dt);
    const bool atEdge = position != currentScrollPosition_ + velocity_ * dt;
    if (std::abs(velocity_) < snap.velocityThreshold || atEdge) {
      velocity_ = 0.0f;
      if (snap.enable) ScrollTo(static_cast<int>(std::lround(position)), snap.duration);
    }
    UpdatePosition(position);
  }
  if (dragging_ && dt > 0.0f) {
    const float now = (currentScrollPosition_ - prevScrollPosition_) / dt;
    // Smooths the speed over frames: at a dt of 0.02 it moves a fifth of the way to the latest
    // reading, so one jerky frame does not decide the release.
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
  }
  prevScrollPosition_ = currentScrollPosition_;
}

}  // namespace Lanternfall::UI
