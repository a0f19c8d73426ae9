/*
 * Hands a keyed value to the first writer that accepts it. Floats and sprites each have one list
 * shared by the whole program, walked from the back, so the built-in writer at the front of the
 * float list is asked last. A value that no writer takes is dropped silently.
 */
#include "engine/anim/AnimationTargets.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

bool WriteBuiltIn(GameObject& go, AnimatedProperty property, float value) {
  Transform* t = go.transform();
  Vector3 p = t->localPosition();
  Vector3 s = t->localScale();
  switch (property) {
    case AnimatedProperty::PositionX: p.x = value; break;
    case AnimatedProperty::PositionY: p.y = value; break;
    case AnimatedProperty::PositionZ: p.z = value; break;
    case AnimatedProperty::ScaleX: s.x = value; break;
    case AnimatedProperty::ScaleY: s.y = value; break;
    case AnimatedProperty::ScaleZ: s.z = value; break;
    case AnimatedProperty::Active:
      // Called only on a change, so a clip that keys the same state frame after frame does not
      // call SetActive again.
      if (go.activeSelf() != (value > 0.5f)) go.SetActive(value > 0.5f);
      return true;
    default:
      return false;
  }
  t->SetLocalPosition(p);
  t->SetLocalScale(s);
  return true;
}

std::vector<AnimationTargets::FloatWriter>& FloatWriters() {
  // A local static is built at first use, so a writer can be added during another unit's static
  // initialization, whatever the order.
  static std::vector<AnimationTargets::FloatWriter> writers{&WriteBuiltIn};
  return writers;
}

std::vector<AnimationTargets::SpriteWriter>& SpriteWriters() {
  static std::vector<AnimationTargets::SpriteWriter> writers;
  return writers;
}

}  // namespace

void AnimationTargets::AddFloatWriter(FloatWriter writer) { FloatWriters().push_back(std::move(writer)); }
void AnimationTargets::AddSpriteWriter(SpriteWriter writer) {
  SpriteWriters().push_back(std::move(writer));
}

void AnimationTargets::Write(GameObject& target, AnimatedProperty property, float value) {
  auto& writers = FloatWriters();
  for (auto it = writers.rbegin(); it != writers.rend(); ++it) {
    if ((*it)(target, property, value)) return;
  }
}

void AnimationTargets::WriteSprite(GameObject& target, const std::shared_ptr<Sprite>& sprite) {
  auto& writers = SpriteWriters();
  for (auto it = writers.rbegin(); it != writers.rend(); ++it) {
    if ((*it)(target, sprite)) return;
  }
}

}  // namespace engine
