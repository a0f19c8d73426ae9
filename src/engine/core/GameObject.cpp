/*
 * Thin entry points that pass object creation, component attachment and activity changes to the
 * current Engine, while child lookups go through the object's transform. Both factories share one
 * engine call and differ only in the template flag.
 */
#include "engine/core/GameObject.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/device/Log.h"

namespace engine {

GameObject* GameObject::Create(std::string name) {
  return Engine::Current().NewObject(std::move(name), false);
}

GameObject* GameObject::CreateTemplate(std::string name) {
  return Engine::Current().NewObject(std::move(name), true);
}

void GameObject::SetActive(bool active) {
  // Setting the value it already has stops here, so the engine is told only about real changes.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().HierarchyChanged(this);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31], not " +
               std::to_string(layer) + ".");
    return;
  }
  layer_ = layer;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool isTransform) {
  return Engine::Current().Attach(this, std::move(component), isTransform);
}

int GameObject::ChildCount() const { return transform_->childCount(); }

// The index must lie in 0 to ChildCount() - 1: GetChild answers null outside that range and the
// result is dereferenced.
GameObject* GameObject::ChildObject(int index) const {
  return transform_->GetChild(index)->gameObject();
}

}  // namespace engine
