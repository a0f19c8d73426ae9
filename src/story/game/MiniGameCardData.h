#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Sprite.h"
#include "localization/manager/LocalizableString.h"

namespace engine {
class AssetDecodeContext;
class SettingsAsset;
}  // namespace engine

namespace Lanternfall {

// The look of one card of the card mini game: a settings asset of the bundle
// "minigame" named after the server card's id.
class MiniGameCardData {
 public:
  static constexpr const char* kBundleName = "minigame";

  Framework::LocalizableString cardName;
  Framework::LocalizableString characterName;
  // A sprite of the same bundle, by name; none when the field is empty.
  std::shared_ptr<engine::Sprite> icon;
  bool isBad = false;

  // An unknown field, a value of the wrong kind or an icon the bundle lacks fails the asset.
  static std::shared_ptr<MiniGameCardData> Read(const engine::SettingsAsset& settings,
                                                const engine::AssetDecodeContext& c);
};

}  // namespace Lanternfall
