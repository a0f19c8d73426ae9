/*
 * Works out an element's size and local position from its anchors, pivot and size delta, and
 * writes the position to the base transform. Setters first take in a position written through the
 * base, then change their field, move the layout version on if the size rule changed, and call
 * Place. Sizes are worked out on demand up the parent chain and kept until that version moves.
 */
#include "engine/ui/core/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LayoutVersion.h"
#include "engine/ui/core/RectTransformCast.h"
#include "engine/ui/core/UIBehaviour.h"

namespace engine {

namespace {

Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Null when the object's transform is not a RectTransform.
RectTransform* UIBehaviour::rectTransform() const { return AsRectTransform(transform()); }

void RectTransform::AdoptBasePosition() const {
  Vector3 local = localPosition();
  // A position other than the one Place wrote means the base was moved. It is read against the
  // last reference: with that at 50, a local x of 80 makes the anchored x 30.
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

// The version is shared, so a bump makes other elements work out their sizes again too; a change
// of position or pivot alone does not cause one.
void RectTransform::SizeRuleSet(Vector2 oldMin, Vector2 oldMax, Vector2 oldDelta) const {
  // Exact comparison: any change at all, NaN included, must be seen.
  if (!(oldMin == anchorMin_) || !(oldMax == anchorMax_) || !(oldDelta == sizeDelta_))
    LayoutVersion::Bump();
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // offsetMin also takes in a position written through the base, which must happen before
  // anchoredPosition_ is altered below.
  Vector2 offset = v - offsetMin();
  const Vector2 oldDelta = sizeDelta_;
  sizeDelta_ -= offset;
  SizeRuleSet(anchorMin_, anchorMax_, oldDelta);
  // The pivot moves by its share, so the far corner stays. From corners -50 and 50 with pivot 0.5,
  // a new minimum of -30 gives size delta 80 and position 10: corners -30 and 50.
  anchoredPosition_ += Scale(offset, Vector2(1.0f - pivot_.x, 1.0f - pivot_.y));
  Place();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  const Vector2 oldDelta = sizeDelta_;
  sizeDelta_ += offset;
  SizeRuleSet(anchorMin_, anchorMax_, oldDelta);
  anchoredPosition_ += Scale(offset, pivot_);
  Place();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  AdoptBasePosition();
  Rect parent = parentRect();
  const Vector2 oldDelta = sizeDelta_;
  // The rule in Size turned round: for size 150 in a parent of 400 with anchors 0.25 and 0.75, the
  // delta is 150 - 200 = -50.
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  SizeRuleSet(anchorMin_, anchorMax_, oldDelta);
  Place();
}

Rect RectTransform::parentRect() const {
  const RectTransform* parent = AsRectTransform(this->parent());
  return parent ? parent->rect() : Rect();
}

Vector2 RectTransform::Size() const {
  const std::uint64_t now = LayoutVersion::current();
  if (kept_.version != now) {
    const RectTransform* parentRt = AsRectTransform(this->parent());
    // Each parent keeps its own result, so siblings asking under one version do not climb the
    // chain again.
    Vector2 parent = parentRt ? parentRt->Size() : Vector2();
    kept_.size = {std::max(0.0f, parent.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x),
                  std::max(0.0f, parent.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y)};
    kept_.version = now;
  }
  return kept_.size;
}

Rect RectTransform::rect() const {
  Vector2 s = Size();
  // The pivot is applied outside the kept size, so changing it needs no new version. A 200 by 100
  // element with pivot (0.5, 0) starts at x -100, y 0.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  float minX = parent.x + anchorMin_.x * parent.width;
  float maxX = parent.x + anchorMax_.x * parent.width;
  float minY = parent.y + anchorMin_.y * parent.height;
  float maxY = parent.y + anchorMax_.y * parent.height;
  // With the anchors' box from -100 to 100, pivot 0.5 gives 0 and pivot 1 gives 100.
  return {Lerp(minX, maxX, pivot_.x), Lerp(minY, maxY, pivot_.y)};
}

void RectTransform::Place() {
  // Must come before the write below, which would otherwise wipe out a move made through the base.
  AdoptBasePosition();
  Vector2 reference = AnchorReference(parentRect());
  Vector3 local = localPosition();
  Vector2 placed = reference + anchoredPosition_;
  SetLocalPosition({placed.x, placed.y, local.z});
  lastAnchorReference_ = reference;
  // Kept exactly as written, so AdoptBasePosition can tell this write from a later one by others.
  lastWritten_ = placed;
}

bool RectTransform::CheckSizeChanged() {
  Vector2 size = rect().size();
  bool changed = checkedOnce_ && !(size == lastSize_);
  // Asking uses up the answer: a second call at the same size returns false.
  lastSize_ = size;
  checkedOnce_ = true;
  return changed;
}

}  // namespace engine
