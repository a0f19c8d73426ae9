/*
 * Keeps one process-wide map from type name to component type, which Register fills and Find
 * searches, with no lock around either.
 */
#include "engine/assets/ComponentTypeRegistry.h"

namespace engine {

namespace {

// Created on first use, so a registration made during static initialisation finds it ready.
std::map<std::string, ComponentTypeRegistry::ComponentType>& Types() {
  static std::map<std::string, ComponentTypeRegistry::ComponentType> types;
  return types;
}

}  // namespace

void ComponentTypeRegistry::Register(ComponentType type) {
  std::string name = type.name;
  Types().insert_or_assign(std::move(name), std::move(type));
}

const ComponentTypeRegistry::ComponentType* ComponentTypeRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

}  // namespace engine
