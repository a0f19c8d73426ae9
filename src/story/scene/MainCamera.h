#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Framework {

// The helpers the scene commands find on the story scene's main camera.
class MainCamera {
 public:
  // The component T on the main camera's object; none without a main camera.
  template <class T>
  static T* Get() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject()->GetComponent<T>() : nullptr;
  }
  static void SetParallaxEnabled(bool enabled);
  // The editor colour of the camera and screen commands.
  static engine::Color ButtonColor() { return engine::Color32(22, 160, 133, 255).ToColor(); }
};

}  // namespace Framework
