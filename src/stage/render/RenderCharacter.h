#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

class AlignCharacter;
namespace engine {
class Camera;
class Canvas;
class RawImage;
class RenderTexture;
class Transform;
}  // namespace engine

// The one render image that fades a character as a whole: while a character
// enters, leaves, zooms with alpha or ends its camera entrance, a second camera
// draws it into an off-screen texture, and a camera-space canvas of the stage
// camera shows that texture at the fade alpha.
//
// One image serves every character; the last start takes it over. A start
// taken over before its frame ends moves nothing to "RenderTexture", one that
// takes over gives the previous target back to "Character" first, and
// EndRender gives back every target still moved, so no character is left
// invisible when several start in one frame.
class RenderCharacter : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "RenderCharacter";

  RenderCharacter() = default;
  RenderCharacter(const RenderCharacter& other) : engine::Component(other) {}

  // The remembered instance, else one found in the scene, else a new copy of
  // the built-in template; null when there is no template.
  static RenderCharacter* GetRenderCharacter();
  static RenderCharacter* activeRenderCharacter() { return s_active.Get(); }

  // Callers run it and wait for it; it takes one frame.
  engine::Routine StartRenderRoutine(engine::Camera* target, engine::Transform* renderTarget, bool isInForeground,
                                     engine::Color backgroundColor);
  void StartRender(engine::Camera* target, engine::Transform* renderTarget, bool isInForeground,
                   engine::Color backgroundColor);
  void EndRender();

  void SetAlpha(float alpha);
  float GetAlpha() const;
  // The image in front of or behind every character.
  void MoveToForeground();
  void MoveToBackground();

  engine::Camera* renderCamera() const { return m_renderCamera.Get(); }
  engine::Canvas* renderCanvas() const { return m_renderCanvas.Get(); }
  engine::RawImage* renderImage() const { return m_renderImage.Get(); }
  const std::shared_ptr<engine::RenderTexture>& texture() const { return m_texture; }
  engine::Transform* renderTarget() const { return m_renderTransform.Get(); }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void PlaceCamera();
  void GiveBack(engine::Transform* target);

  engine::Handle<engine::Camera> m_renderCamera;
  engine::Handle<engine::Camera> m_targetCamera;
  engine::Handle<engine::Transform> m_renderTransform;
  engine::Handle<engine::Transform> m_renderCameraTransform;
  engine::Handle<engine::Canvas> m_renderCanvas;
  engine::Handle<engine::RawImage> m_renderImage;
  engine::Handle<AlignCharacter> m_alignCharacter;
  std::shared_ptr<engine::RenderTexture> m_texture;
  // Targets now on "RenderTexture".
  std::vector<engine::Handle<engine::Transform>> m_moved;
  // Counts starts, so a start routine knows it was taken over.
  unsigned m_startCount = 0;

  static inline engine::Handle<RenderCharacter> s_active;
};
