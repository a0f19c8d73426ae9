#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Sprite.h"

namespace engine {

// Sprites packed together under one tag (the atlas's name), found by name.
// Pure data, no SDL.
class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string tag) : m_tag(std::move(tag)) {}

  const std::string& tag() const { return m_tag; }
  // A later sprite of the same name replaces the earlier one.
  void Add(std::shared_ptr<Sprite> sprite);
  // None (null) when the atlas has no sprite of that name.
  std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
  int spriteCount() const { return static_cast<int>(m_sprites.size()); }
  // In name order.
  std::vector<std::shared_ptr<Sprite>> GetSprites() const;

 private:
  std::string m_tag;
  std::map<std::string, std::shared_ptr<Sprite>> m_sprites;
};

}  // namespace engine
