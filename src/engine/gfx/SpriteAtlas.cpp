/*
 * Files sprites in a map by their own name, skips null ones, and hands out shared pointers to
 * them.
 */
#include "engine/gfx/SpriteAtlas.h"

namespace engine {

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
  if (!sprite) return;
  // Copied before the move, which leaves sprite null.
  std::string name = sprite->name();
  m_sprites[name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
  auto it = m_sprites.find(name);
  return it == m_sprites.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
  std::vector<std::shared_ptr<Sprite>> out;
  for (const auto& [name, sprite] : m_sprites) out.push_back(sprite);
  return out;
}

}  // namespace engine
