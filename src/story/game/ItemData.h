#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "localization/manager/LocalizableString.h"

namespace engine {
class AssetDecodeContext;
class SettingsAsset;
}  // namespace engine

namespace Lanternfall {

// The presentation of the collection items: the settings asset "Items" of
// the bundle "items".
class ItemData {
 public:
  // One outfit part of an item.
  struct Outfit {
    int32_t itemId = 0;
    std::string CharacterIcon;
    std::string anchor;
    std::string partIcon;
    Framework::LocalizableString partName;
    Framework::LocalizableString partDesc;
  };
  struct Item {
    int32_t itemId = 0;
    int32_t itemType = 0;
    Framework::LocalizableString itemName;
    std::string itemIcon;
    std::string pieceIcon;
    int32_t pieceAmt = 0;
    Framework::LocalizableString itemDesUI;
    Framework::LocalizableString itemDetail;
    std::string character;
    Framework::LocalizableString poetContent;
    int32_t unlockRewardType = 0;
    int32_t unlockRewardAmt = 0;
    int32_t lockCondition = 0;
    std::vector<Outfit> outfits;
  };

  static constexpr const char* kBundleName = "items";
  static constexpr const char* kAssetName = "Items";

  std::vector<Item> items;

  // The first item with that id; null when there is none.
  const Item* Find(int32_t itemId) const;

  // The settings asset's fields; an unknown field or a value of the wrong kind fails the asset.
  static std::shared_ptr<ItemData> Read(const engine::SettingsAsset& settings, const engine::AssetDecodeContext& c);
};

}  // namespace Lanternfall
