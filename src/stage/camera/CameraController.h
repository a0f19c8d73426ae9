#pragma once
#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "tween/TweenfType.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace Framework {

class Fade;

// On the story scene's main camera: fades the whole screen to or from a
// colour through the Fade below it, and pans the camera along x.
class CameraController : public engine::Component {
 public:
  CameraController() = default;
  CameraController(const CameraController& other) : engine::Component(other) {}

  void FadeIn(float duration, engine::Color color, std::shared_ptr<engine::Texture> image);
  void FadeOut(float duration, engine::Color color, std::shared_ptr<engine::Texture> image);
  void ShowFadeScreen();
  void HideFadeScreen();
  // Duration 0 places the camera and calls arriveAction before it returns;
  // otherwise arriveAction runs after the tween's last step.
  void PanToX(float x, float duration, TweenfType easeType, std::function<void()> arriveAction);

  engine::Camera* camera() const { return m_Camera.Get(); }
  // Found among the object's children on first use, inactive ones included.
  Fade* fade();

 protected:
  void Awake() override;

 private:
  engine::Routine PanRoutine(float x, float duration, TweenfType easeType, std::function<void()> arriveAction);

  engine::Handle<engine::Camera> m_Camera;
  engine::Handle<Fade> m_Fade;
};

}  // namespace Framework
