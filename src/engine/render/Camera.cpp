/*
 * Converts points between world, viewport and screen space, and passes draw requests to one hook
 * shared by every camera. Screen conversions go through the viewport ones, which scale by the
 * view's size in local space and leave the rest to the transform. The aspect is worked out on
 * demand, so even a const query can update the remembered value.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"

namespace engine {

namespace {
// Built on first call, so a hook can be set even during another file's static initialisation.
Camera::RenderHook& TheRenderHook() {
  static Camera::RenderHook hook;
  return hook;
}
}  // namespace

void Camera::SetRenderHook(RenderHook hook) { TheRenderHook() = std::move(hook); }

void Camera::Render() {
  if (const RenderHook& hook = TheRenderHook()) hook(*this);
}

int Camera::pixelWidth() const { return m_targetTexture ? m_targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const {
  return m_targetTexture ? m_targetTexture->height() : Screen::height();
}

float Camera::CurrentAspect() const {
  if (m_aspectSet) return m_aspect;
  int w = pixelWidth();
  int h = pixelHeight();
  if (w > 0 && h > 0) m_aspect = static_cast<float>(w) / static_cast<float>(h);
  return m_aspect;
}

float Camera::aspect() const { return CurrentAspect(); }

void Camera::set_aspect(float aspect) {
  // Written as a negation so that NaN is refused along with zero and negatives.
  if (!(aspect > 0.0f)) return;
  m_aspect = aspect;
  m_aspectSet = true;
}

Camera* Camera::main() {
  for (Camera* c : allCameras()) {
    if (c->m_isMain) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Object::FindObjectsOfType<Camera>()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float h = 2.0f * m_orthographicSize;
  float w = h * CurrentAspect();
  // With size 5 and aspect 16/9 the view is 10 high and about 17.78 wide, so viewport (1, 1)
  // becomes local (8.89, 5).
  Vector3 local{(viewport.x - 0.5f) * w, (viewport.y - 0.5f) * h, viewport.z};
  return transform()->TransformPoint(local);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 local = transform()->InverseTransformPoint(world);
  float h = 2.0f * m_orthographicSize;
  float w = h * CurrentAspect();
  // A view without extent would divide by zero; its centre is answered instead, with the depth
  // kept.
  if (h == 0.0f || w == 0.0f) return {0.5f, 0.5f, local.z};
  return {local.x / w + 0.5f, local.y / h + 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  int pw = pixelWidth();
  int ph = pixelHeight();
  if (pw <= 0 || ph <= 0) return ViewportToWorldPoint({0.5f, 0.5f, screen.z});
  return ViewportToWorldPoint({screen.x / pw, screen.y / ph, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

}  // namespace engine
