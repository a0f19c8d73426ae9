#include "engine/ui/core/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransformCast.h"
#include "engine/ui/core/UIBehaviour.h"

namespace engine {

namespace {

Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

RectTransform* UIBehaviour::rectTransform() const { return AsRectTransform(transform()); }

void RectTransform::AdoptBasePosition() const {
  Vector3 local = localPosition();
  if (local.x != lastWritten_.x || local.y != lastWritten_.y) {
    anchoredPosition_ = Vector2(local.x, local.y) - lastAnchorReference_;
    lastWritten_ = {local.x, local.y};
  }
}

Vector2 RectTransform::anchoredPosition() const {
  AdoptBasePosition();
  return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Scale(sizeDelta_, Vector2(1.0f - pivot_.x, 1.0f - pivot_.y));
}

void RectTransform::SetAnchorMin(Vector2 v) {
  Change([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Change([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Change([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetPivot(Vector2 v) {
  Change([&] { pivot_ = v; });
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Change([&] { anchoredPosition_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Change([&] { sizeDelta_ = v; });
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Scale(offset, Vector2(1.0f - pivot_.x, 1.0f - pivot_.y));
  Place();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Scale(offset, pivot_);
  Place();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  AdoptBasePosition();
  Rect parent = parentRect();
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  Place();
}

Rect RectTransform::parentRect() const {
  const RectTransform* parent = AsRectTransform(this->parent());
  return parent ? parent->rect() : Rect();
}

Rect RectTransform::rect() const {
  Rect parent = parentRect();
  float w = std::max(0.0f, parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x);
  float h = std::max(0.0f, parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  float minX = parent.x + anchorMin_.x * parent.width;
  float maxX = parent.x + anchorMax_.x * parent.width;
  float minY = parent.y + anchorMin_.y * parent.height;
  float maxY = parent.y + anchorMax_.y * parent.height;
  return {Lerp(minX, maxX, pivot_.x), Lerp(minY, maxY, pivot_.y)};
}

void RectTransform::Place() {
  AdoptBasePosition();
  Vector2 reference = AnchorReference(parentRect());
  Vector3 local = localPosition();
  Vector2 placed = reference + anchoredPosition_;
  SetLocalPosition({placed.x, placed.y, local.z});
  lastAnchorReference_ = reference;
  lastWritten_ = placed;
}

bool RectTransform::CheckSizeChanged() {
  Vector2 size = rect().size();
  bool changed = checkedOnce_ && !(size == lastSize_);
  lastSize_ = size;
  checkedOnce_ = true;
  return changed;
}

}  // namespace engine
