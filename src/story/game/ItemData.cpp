/*
 * Decodes the item table from a settings asset and looks items up by id. A static initializer
 * registers ItemData::Read with the asset type registry; that method walks the items array,
 * ReadItem decodes each entry and ReadOutfit its nested outfits. The small Read overloads pick the
 * conversion by the type of the target field, so changing a field's type in ItemData also changes
 * how its key is decoded.
 */
#include "story/game/ItemData.h"

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "story/game/LocalizableField.h"

namespace Lanternfall {

namespace {

using engine::AssetDecodeContext;
using engine::AssetJson;
using engine::json::JsonValue;

// A missing key leaves the target at its default, which is what makes every field optional. A key
// that is present but null still goes to the integer conversion, unlike in the string overload.
void Read(const JsonValue& object, std::string_view key, int32_t& out, const AssetDecodeContext& c) {
  if (const JsonValue* v = AssetJson::Optional(object, key)) out = AssetJson::Int(*v, key, c);
}
// Null counts as missing here, so the string keeps its default.
void Read(const JsonValue& object, std::string_view key, std::string& out, const AssetDecodeContext& c) {
  if (const JsonValue* v = AssetJson::Optional(object, key); v && !v->IsNull()) out = AssetJson::String(*v, key, c);
}
// Null is passed on too: ReadLocalizableField decides what it means.
void Read(const JsonValue& object, std::string_view key, Framework::LocalizableString& out,
          const AssetDecodeContext& c) {
  if (const JsonValue* v = AssetJson::Optional(object, key)) out = ReadLocalizableField(*v, key, c);
}

ItemData::Outfit ReadOutfit(const JsonValue& v, const AssetDecodeContext& c) {
  const JsonValue& object = AssetJson::Object(v, "outfit", c);
  // This list and the reads below must stay in step: a new field needs its key in both places.
  AssetJson::OnlyKeys(object, {"itemId", "CharacterIcon", "anchor", "partIcon", "partName", "partDesc"}, "outfit", c);
  ItemData::Outfit outfit;
  Read(object, "itemId", outfit.itemId, c);
  Read(object, "CharacterIcon", outfit.CharacterIcon, c);
  Read(object, "anchor", outfit.anchor, c);
  Read(object, "partIcon", outfit.partIcon, c);
  Read(object, "partName", outfit.partName, c);
  Read(object, "partDesc", outfit.partDesc, c);
  return outfit;
}

ItemData::Item ReadItem(const JsonValue& v, const AssetDecodeContext& c) {
  const JsonValue& object = AssetJson::Object(v, "item", c);
  AssetJson::OnlyKeys(object,
                      {"itemId", "itemType", "itemName", "itemIcon", "pieceIcon", "pieceAmt", "itemDesUI", "itemDetail",
                       "character", "poetContent", "unlockRewardType", "unlockRewardAmt", "lockCondition", "outfits"},
                      "item", c);
  ItemData::Item item;
  Read(object, "itemId", item.itemId, c);
  Read(object, "itemType", item.itemType, c);
  Read(object, "itemName", item.itemName, c);
  Read(object, "itemIcon", item.itemIcon, c);
  Read(object, "pieceIcon", item.pieceIcon, c);
  Read(object, "pieceAmt", item.pieceAmt, c);
  Read(object, "itemDesUI", item.itemDesUI, c);
  Read(object, "itemDetail", item.itemDetail, c);
  Read(object, "character", item.character, c);
  Read(object, "poetContent", item.poetContent, c);
  Read(object, "unlockRewardType", item.unlockRewardType, c);
  Read(object, "unlockRewardAmt", item.unlockRewardAmt, c);
  Read(object, "lockCondition", item.lockCondition, c);
  // Missing and null both mean an item without outfits; otherwise the outfits keep the order of
  // the array.
  if (const JsonValue* outfits = AssetJson::Optional(object, "outfits"); outfits && !outfits->IsNull()) {
    for (const auto& o : AssetJson::Array(*outfits, "outfits", c).Items()) item.outfits.push_back(ReadOutfit(o, c));
  }
  return item;
}

// The constant exists for its initializer, which registers the class during static initialization,
// with no explicit call needed.
const bool registered = [] {
  engine::AssetTypeRegistry::RegisterSettingsClass<ItemData>("ItemData", &ItemData::Read);
  return true;
}();

}  // namespace

// A linear search: if two items share an id, the first in the list wins. The pointer leads into
// items, so it holds only while the table lives and its list is unchanged; callers must handle
// null for an unknown id.
const ItemData::Item* ItemData::Find(int32_t itemId) const {
  for (const Item& item : items) {
    if (item.itemId == itemId) return &item;
  }
  return nullptr;
}

std::shared_ptr<ItemData> ItemData::Read(const engine::SettingsAsset& settings, const AssetDecodeContext& c) {
  const JsonValue& tree = AssetJson::Object(settings.data(), "item data", c);
  AssetJson::OnlyKeys(tree, {"items"}, "item data", c);
  auto data = std::make_shared<ItemData>();
  // With no list, or a null one, the result is an empty table rather than a null pointer, and Find
  // then returns null for each id.
  if (const JsonValue* list = AssetJson::Optional(tree, "items"); list && !list->IsNull()) {
    for (const auto& v : AssetJson::Array(*list, "items", c).Items()) data->items.push_back(ReadItem(v, c));
  }
  return data;
}

}  // namespace Lanternfall
