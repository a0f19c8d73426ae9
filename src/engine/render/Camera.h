#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// An orthographic camera looking along its local +z. It sees 2 x orthographicSize
// world units high and aspect times that wide, between the near and far planes,
// and draws the layers of its culling mask into its target texture or the screen.
// Cameras draw in order of depth, those with a target texture first.
class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  float orthographicSize() const { return m_orthographicSize; }
  void set_orthographicSize(float size) { m_orthographicSize = size; }
  float nearClipPlane() const { return m_nearClipPlane; }
  void set_nearClipPlane(float d) { m_nearClipPlane = d; }
  float farClipPlane() const { return m_farClipPlane; }
  void set_farClipPlane(float d) { m_farClipPlane = d; }
  float depth() const { return m_depth; }
  void set_depth(float d) { m_depth = d; }

  // Width over height of the pixel size, unless set. A size of 0 (a minimised
  // window) leaves the last aspect in place.
  float aspect() const;
  void set_aspect(float aspect);
  void ResetAspect() { m_aspectSet = false; }

  // The target texture's size, else the screen's.
  int pixelWidth() const;
  int pixelHeight() const;

  int cullingMask() const { return m_cullingMask; }
  void set_cullingMask(int mask) { m_cullingMask = mask; }
  bool Draws(int layer) const { return layer >= 0 && layer < 32 && ((m_cullingMask >> layer) & 1); }

  CameraClearFlags clearFlags() const { return m_clearFlags; }
  void set_clearFlags(CameraClearFlags f) { m_clearFlags = f; }
  Color backgroundColor() const { return m_backgroundColor; }
  void set_backgroundColor(Color c) { m_backgroundColor = c; }

  const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
  void set_targetTexture(std::shared_ptr<RenderTexture> t) { m_targetTexture = std::move(t); }

  // The main camera: the first active, enabled camera marked main.
  static Camera* main();
  bool isMain() const { return m_isMain; }
  void SetMain(bool isMain) { m_isMain = isMain; }
  // Active, enabled cameras in creation order.
  static std::vector<Camera*> allCameras();

  // Draws this camera alone, now, into its target texture (or the screen)
  // through the renderer in use, whether or not it is enabled; nothing happens
  // without a renderer. onPostRender has run when this returns.
  void Render();
  // Raised after the camera has drawn, in a frame or through Render(). A
  // target texture's pixels then hold the picture, read back for the listeners.
  Event<> onPostRender;

  // The renderer in use draws one camera through this; empty removes it.
  using RenderHook = std::function<void(Camera&)>;
  static void SetRenderHook(RenderHook hook);

  // Viewport: (0, 0) bottom left to (1, 1) top right, z the distance from the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // Screen: pixels of the target, y up from the bottom.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;

 private:
  // Refreshes the remembered aspect from a non-zero pixel size.
  float CurrentAspect() const;

  float m_orthographicSize = 5.0f;
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  float m_depth = 0.0f;
  mutable float m_aspect = 16.0f / 9.0f;
  bool m_aspectSet = false;
  int m_cullingMask = -1;
  CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
  Color m_backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  std::shared_ptr<RenderTexture> m_targetTexture;
  bool m_isMain = false;
};

}  // namespace engine
