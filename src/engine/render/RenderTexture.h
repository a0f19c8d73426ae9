#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"

namespace engine {

class Camera;

// An off-screen picture a camera draws into: 32-bit colour with alpha, no depth.
// It is a texture, so a sprite or an image shows it; the renderer keeps its
// pixels on the drawing side, and copies them into the CPU pixels only after
// a camera with onPostRender listeners drew into it. Those CPU pixels are
// made on first use.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name = "RenderTexture")
      : Texture(width, height, std::move(name), NoPixelsYet{}) {}

  // Keeps `texture` when it already has the camera's pixel size; otherwise makes
  // a new one of that size and answers true. A camera of width or height 0 keeps
  // whatever is there.
  static bool EnsureSize(std::shared_ptr<RenderTexture>& texture, const Camera& camera);

  // Asks the renderer to drop what was drawn into it.
  void DiscardContents() { ++m_discards; }
  uint64_t discards() const { return m_discards; }

 private:
  uint64_t m_discards = 0;
};

}  // namespace engine
