/*
 * Stores placement relative to the parent and works out world values on demand by recursing up the
 * parent chain. Nothing is cached, so a change to an ancestor shows in the next read. Reparenting
 * goes through the Engine's Link, while sibling order is edited directly in the parent's child
 * list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"

namespace engine {

namespace {

// A zero scale cannot be undone, so the result is 0 rather than infinity or NaN.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the transform itself, so this also refuses self-parenting. A cycle would make
  // the walks up the parent chain endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot make '" + name() + "' a child of itself or of one of its descendants.");
    return;
  }
  if (parent && parent->gameObject()->isTemplate() != gameObject()->isTemplate()) {
    Log::Error("Cannot parent '" + name() + "' across a template and a scene object.");
    return;
  }
  // World values are read before Link, since afterwards they would be computed through the new
  // parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  Engine& engine = Engine::Current();
  engine.Link(this, parent);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Scale is divided out per axis: world scale 6 under a parent of scale 2 becomes local scale
    // 3.
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)};
  }
  // Runs last, when the link and the local placement are both settled.
  engine.HierarchyChanged(gameObject());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  std::vector<Transform*>& siblings = parent_->children_;
  // Removing first makes the index count the remaining siblings: moving A to 1 in A, B, C gives B,
  // A, C.
  std::erase(siblings, this);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The count still includes this transform; with three children, 3 is clamped to 2 after the
  // removal, which is the end.
  if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  // Cancels the parent's rotation on the left, the side where rotation() applies it.
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then translates, and hands the result to the parent. With scale 2, no rotation
// and position x = 5, local x = 1 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost ancestor first: 7 - 5 = 2, divided by scale 2, gives
// 1 again.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  return {SafeDivide(p.x, localScale_.x), SafeDivide(p.y, localScale_.y),
          SafeDivide(p.z, localScale_.z)};
}

}  // namespace engine
