/*
 * Builds a sprite whose rect spans its texture; with no texture the rect stays 0 x 0.
 */
#include "engine/gfx/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture,
                                       Vector2 pivot, float pixelsPerUnit) {
  // Filled before texture is moved from below.
  SpriteRect r;
  if (texture) {
    r.width = static_cast<float>(texture->width());
    r.height = static_cast<float>(texture->height());
  }
  return std::make_shared<Sprite>(std::move(name), std::move(texture), r, pivot, pixelsPerUnit);
}

}  // namespace engine
