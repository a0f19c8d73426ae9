/*
 * Registers a card reader with the asset type registry during static initialisation, then builds a
 * card from the JSON object of the settings. The key set is checked before a field is read, and a
 * key that is absent leaves the member's default.
 */
#include "story/game/MiniGameCardData.h"

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "story/game/LocalizableField.h"

namespace Lanternfall {

namespace {

// The lambda runs for its side effect; the bool gives it a namespace-scope initialiser to run in.
const bool registered = [] {
  engine::AssetTypeRegistry::RegisterSettingsClass<MiniGameCardData>("MiniGameCardData", &MiniGameCardData::Read);
  return true;
}();

}  // namespace

std::shared_ptr<MiniGameCardData> MiniGameCardData::Read(const engine::SettingsAsset& settings,
                                                         const engine::AssetDecodeContext& c) {
  using engine::AssetJson;
  const auto& tree = AssetJson::Object(settings.data(), "mini-game card", c);
  AssetJson::OnlyKeys(tree, {"cardName", "characterName", "icon", "isBad"}, "mini-game card", c);
  auto card = std::make_shared<MiniGameCardData>();
  if (const auto* v = AssetJson::Optional(tree, "cardName")) card->cardName = ReadLocalizableField(*v, "cardName", c);
  if (const auto* v = AssetJson::Optional(tree, "characterName"))
    card->characterName = ReadLocalizableField(*v, "characterName", c);
  if (const auto* v = AssetJson::Optional(tree, "icon"); v && !v->IsNull()) {
    const std::string name = AssetJson::String(*v, "icon", c);
    // An empty name never reaches Require, so it leaves the card without an icon where a failed
    // lookup would fail the asset.
    if (!name.empty()) card->icon = c.Require<engine::Sprite>(name);
  }
  if (const auto* v = AssetJson::Optional(tree, "isBad")) card->isBad = AssetJson::Bool(*v, "isBad", c);
  return card;
}

}  // namespace Lanternfall
