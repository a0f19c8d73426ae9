/*
 * Turns the engine's root list for a scene into plain pointers, keeping its order.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& root : Engine::Current().RootsOf(this)) roots.push_back(root.Get());
  return roots;
}

}  // namespace engine
