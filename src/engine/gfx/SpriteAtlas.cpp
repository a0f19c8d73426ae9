#include "engine/gfx/SpriteAtlas.h"

namespace engine {

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
  for (const auto& s : m_sprites)
    if (s->name() == name) return s;
  return nullptr;
}

}  // namespace engine
