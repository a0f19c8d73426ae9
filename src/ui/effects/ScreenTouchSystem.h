#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "foundation/util/device/GameInputManager.h"

namespace Lanternfall::UI {

// Touch feedback: every finger that touches the screen gets a press effect
// and a trail effect that follows it, made under the anchor at the touch's
// screen position; both go (through their ScreenTouchEffectAutoDestroy) once
// the finger lifts.
class ScreenTouchSystem : public engine::Component {
 public:
  using Input = Framework::Utils::GameInputManager;

  engine::Handle<engine::GameObject> pressEffectTemplate;
  engine::Handle<engine::GameObject> moveEffectTemplate;
  engine::Handle<engine::Transform> anchor;
  std::map<int, engine::Handle<engine::GameObject>> pressEffects;
  std::map<int, engine::Handle<engine::GameObject>> moveEffects;
  bool isInited = false;

  void OnTouchDown(const void* sender, Input::GameTouchInputDown& e);
  void OnTouchMove(const void* sender, Input::GameTouchInputMove& e);
  void OnTouchUp(const void* sender, Input::GameTouchInputUp& e);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unregister();
  engine::Handle<engine::GameObject> Make(const engine::Handle<engine::GameObject>& effectTemplate,
                                          engine::Vector2 position);
  // Removes the finger's effect from the map and starts its delayed removal.
  static void Release(std::map<int, engine::Handle<engine::GameObject>>& effects, int fingerId);
};

}  // namespace Lanternfall::UI
