/*
 * Keeps a number within a range and mirrors it as anchors on the fill and the handle, leaving
 * their final placement to the layout. Values from code, the pointer and range changes go through
 * Set, which clamps, stores, redraws and then notifies. The pointer takes the opposite path:
 * screen point, local point in the area, fraction, value.
 */
#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventData.h"

namespace engine {

float Slider::Clamp(float v) const {
  // std::clamp needs its lower bound first, so a range given backwards is put in order.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  // NaN and both infinities become the lower bound, positive infinity included.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  // A backwards range works too, as both signs flip: 8 in the range 10 to 0 gives -2 / -10 = 0.2.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  if (v == value_) {
    // The same value can need a redraw: when the range 0 to 10 becomes 0 to 20, 5 stays 5 but its
    // fraction drops from 0.5 to 0.25.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  // Writes only the component along the slider, so the anchors across it keep what they had.
  auto set = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 min = fill->anchorMin(), max = fill->anchorMax();
    // At n = 0.25 a reversed fill spans 0.75 to 1, a forward one 0 to 0.25.
    if (reversed) {
      set(min, 1.0f - n);
      set(max, 1.0f);
    } else {
      set(min, 0.0f);
      set(max, n);
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    // Both anchors meet at this point, so the handle's length along the axis comes from its size
    // delta alone.
    float at = reversed ? 1.0f - n : n;
    set(min, at);
    set(max, at);
    handle->SetAnchors(min, max);
  }
}

void Slider::UpdateDrag(PointerEventData& e) {
  RectTransform* area = nullptr;
  if (RectTransform* fill = fillRect_.Get()) area = dynamic_cast<RectTransform*>(fill->parent());
  if (!area)
    if (RectTransform* handle = handleRect_.Get()) area = dynamic_cast<RectTransform*>(handle->parent());
  if (!area) area = rectTransform();
  Canvas* canvas = nullptr;
  // The search starts at the area itself and stops at the nearest canvas, whose root then does the
  // conversion.
  for (Transform* t = area; t && !canvas; t = t->parent()) canvas = t->gameObject()->GetComponent<Canvas>();
  if (!canvas) return;
  canvas = canvas->rootCanvas();
  Vector2 local;
  if (!canvas->ScreenToLocal(area, e.position, local)) return;
  Rect r = area->rect();
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  float length = vertical ? r.height : r.width;
  // Negated so that a NaN length is turned away along with 0, before the division.
  if (!(length > 0.0f)) return;
  // Local points are measured from the pivot, so the lower edge is subtracted: with width 200 and
  // pivot 0.5, xMin is -100 and a local x of 50 gives 0.75.
  float t = vertical ? (local.y - r.yMin()) / length : (local.x - r.xMin()) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsActive() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsActive() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(fillRect_);
  map.Remap(handleRect_);
  onValueChanged_.Remap(map);
}

}  // namespace engine
