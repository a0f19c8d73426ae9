/*
 * Gives each object a life flag that handles read, and forwards destruction, copying and type
 * searches to the current Engine. The flag is true from construction until the destructor clears
 * it.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Object::Object() : alive_(std::make_shared<bool>(true)) {}

// Sharing the source's flag would make handles to the copy read null as soon as the source died.
Object::Object(const Object&) : alive_(std::make_shared<bool>(true)) {}

// Handles share ownership of the flag, so it can still be read after the object's memory is gone.
Object::~Object() { *alive_ = false; }

void Object::Destroy(Object* object) {
  if (object) Engine::Current().DestroyLater(object);
}

void Object::DestroyImmediate(Object* object) {
  if (object) Engine::Current().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  // A component is first swapped for its game object, so one engine call serves both kinds; null
  // fails both casts and nothing happens.
  if (auto* c = dynamic_cast<Component*>(object)) object = c->gameObject();
  if (auto* o = dynamic_cast<GameObject*>(object)) Engine::Current().KeepAcrossLoads(o);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent,
                                bool worldPositionStays) {
  return Engine::Current().Instantiate(original, parent, worldPositionStays, nullptr, nullptr);
}

Component* Object::CopyCounterpart(const Component* original, Transform* parent,
                                   bool worldPositionStays) {
  // Checked here because the original is dereferenced below to reach its object.
  if (!original) return nullptr;
  Component* counterpart = nullptr;
  Engine::Current().Instantiate(original->gameObject(), parent, worldPositionStays, original,
                                &counterpart);
  return counterpart;
}

const std::vector<ObjectsByType::Match>& Object::ComponentsOfType(std::type_index type, ObjectsByType::Cast cast) {
  return Engine::Current().ComponentsOfType(type, cast);
}

bool Object::Findable(const Component* c, bool includeInactive) { return Engine::Findable(c, includeInactive); }

}  // namespace engine
