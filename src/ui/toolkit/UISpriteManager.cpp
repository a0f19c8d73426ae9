/*
 * Initialize fills the atlas map and the static GetSprite reads it through the shared instance, so
 * an atlas must be initialised before its sprites are asked for.
 */
#include "ui/toolkit/UISpriteManager.h"

#include <stdexcept>

#include "resources/game/GameResource.h"

namespace Lanternfall::UI {

void UISpriteManager::Initialize(const std::string& assetbundle, const std::string& atlasName) {
  Atlas[atlasName] = GameResource::Instance()->LoadAssetImmediately<engine::SpriteAtlas>(assetbundle, atlasName);
}

std::shared_ptr<engine::Sprite> UISpriteManager::GetSprite(const std::string& spriteName,
                                                          const std::string& atlasName) {
  const auto& atlases = Instance().Atlas;
  // A lookup that inserts nothing keeps an unknown atlas distinct from one stored as none.
  auto it = atlases.find(atlasName);
  if (it == atlases.end()) throw std::out_of_range("UISpriteManager: no atlas " + atlasName);
  // A bundle without the atlas stored none: its sprites are none as well.
  return it->second ? it->second->GetSprite(spriteName) : nullptr;
}

}  // namespace Lanternfall::UI
