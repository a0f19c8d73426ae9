#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace Lanternfall {

// The scenes of the episode road that the content does not bring: the
// loading scene (empty until its view exists) and the story scene with its
// stage (main camera with its controller, fade, shake and timeline, the
// background, the stage camera and the character manager).
class GameScene {
 public:
  // Registers each scene whose name nothing registered yet.
  static void RegisterBuiltins();
  static void BuildGame(engine::Scene& scene);

  static constexpr float kMainCameraZ = -10.0f;
};

}  // namespace Lanternfall
