#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Sprite.h"

namespace engine {

// Sprites cut from one texture, found by name.
class SpriteAtlas {
 public:
  SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites)
      : m_name(std::move(name)), m_sprites(std::move(sprites)) {}

  // The atlas's tag.
  const std::string& name() const { return m_name; }
  int spriteCount() const { return static_cast<int>(m_sprites.size()); }
  // Null when the atlas holds no sprite of that exact name.
  std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
  const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return m_sprites; }

 private:
  std::string m_name;
  std::vector<std::shared_ptr<Sprite>> m_sprites;
};

}  // namespace engine
