/*
 * Creates the shared host object on demand and finds it again through a weak handle, which tests
 * false once the component is destroyed.
 */
#include "foundation/util/routines/RoutineHelper.h"

#include "engine/core/GameObject.h"

namespace Framework::Utils {

engine::Handle<RoutineHelper> RoutineHelper::instance;

RoutineHelper* RoutineHelper::Instance() {
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create("RoutineHelper");
    instance = object->AddComponent<RoutineHelper>();
    DontDestroyOnLoad(object);
  }
  return instance.Get();
}

}  // namespace Framework::Utils
