#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteAtlas.h"
#include "foundation/util/singletons/PatternSingleton.h"

namespace Lanternfall::UI {

// Sprite atlases by name, each taken at once from a content bundle that a
// start-up load keeps loaded; they stay for the whole run.
class UISpriteManager : public Lanternfall::Pattern::Singleton<UISpriteManager> {
 public:
  // Loads the atlas from the loaded bundle and keeps it under its name,
  // replacing an earlier one. Throws when the bundle is not loaded.
  void Initialize(const std::string& assetbundle, const std::string& atlasName);
  // The atlas's sprite, none when the atlas lacks it. An atlas never
  // initialised throws std::out_of_range.
  static std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName, const std::string& atlasName);

  std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> Atlas;

 private:
  friend class Lanternfall::Pattern::Singleton<UISpriteManager>;
  UISpriteManager() = default;
};

}  // namespace Lanternfall::UI
