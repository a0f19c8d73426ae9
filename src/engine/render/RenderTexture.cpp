/*
 * Replaces the caller's shared render texture only when the camera's positive pixel size differs
 * from it; other holders keep the old one.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Camera.h"

namespace engine {

bool RenderTexture::EnsureSize(std::shared_ptr<RenderTexture>& texture, const Camera& camera) {
  int w = camera.pixelWidth();
  int h = camera.pixelHeight();
  if (w <= 0 || h <= 0) return false;
  if (texture && texture->width() == w && texture->height() == h) return false;
  texture = std::make_shared<RenderTexture>(w, h);
  return true;
}

}  // namespace engine
