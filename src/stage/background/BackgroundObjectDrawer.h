#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"

class Creature2dController;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Framework {

class BackgroundData;

// Places a location's background objects under the background and removes
// them again; remembers the first animated model among them, which takes the
// secret-scene expressions.
class BackgroundObjectDrawer {
 public:
  // Off: drawing keeps the objects drawn before.
  static inline bool s_EnableBGO = true;

  // `bgos` is aligned by index with the data's objects; null is no list,
  // an empty handle a missing template.
  void DrawBgos(engine::GameObject* background, const BackgroundData* data,
                const std::vector<engine::Handle<engine::GameObject>>* bgos);
  void UnloadBgos();
  // False without an animated object.
  bool UpdateExpression(const std::vector<std::string>& expressions);

  const std::vector<engine::Handle<engine::Transform>>& drawn() const { return m_Bgos; }
  Creature2dController* controller() const { return m_creature2DController.Get(); }

 private:
  std::vector<engine::Handle<engine::Transform>> m_Bgos;
  engine::Handle<Creature2dController> m_creature2DController;
};

}  // namespace Framework
