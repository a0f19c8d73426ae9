/*
 * Keeps one manager for the process and hands routines to its host component. Instance must be
 * asked for again after the host is destroyed, as only it makes a replacement.
 */
#include "foundation/util/routines/RoutineManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace Framework::Utils {

namespace {

std::unique_ptr<RoutineManager>& TheInstance() {
  static std::unique_ptr<RoutineManager> instance;
  return instance;
}

}  // namespace

RoutineManager::RoutineManager() {
  engine::GameObject* object = engine::GameObject::Create("RoutineHandler");
  m_behaviour = object->AddComponent<RoutineHost>();
  engine::Object::DontDestroyOnLoad(object);
}

RoutineManager& RoutineManager::Instance() {
  auto& instance = TheInstance();
  // Replacing the manager deletes the old one, so references kept from earlier calls become
  // invalid.
  if (!instance || !instance->m_behaviour) instance.reset(new RoutineManager());
  return *instance;
}

engine::RoutineHandle RoutineManager::StartRoutine(engine::Routine routine) {
  RoutineHost* host = m_behaviour.Get();
  // Reached when the host died after the caller obtained this manager.
  if (!host) throw std::logic_error("RoutineManager: its host object has been destroyed");
  return host->StartRoutine(std::move(routine));
}

}  // namespace Framework::Utils
