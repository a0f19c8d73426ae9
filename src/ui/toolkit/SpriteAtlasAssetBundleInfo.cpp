/*
 * Decodes a settings asset's JSON into a sprite atlas table and registers that decoder under the
 * class name. The registration runs while the program's static objects are initialised, so Read is
 * reached through the registry and not by a direct call. Entries keep the order they have in the
 * JSON.
 */
#include "ui/toolkit/SpriteAtlasAssetBundleInfo.h"

#include <memory>

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"

namespace Lanternfall::UI {

namespace {

using engine::AssetJson;

// {"datas": [{"tag": text, "assetBundleName": text}, ...]}. A repeated tag is
// refused: the atlas table could send only one of them anywhere.
std::shared_ptr<SpriteAtlasAssetBundleInfo> Read(const engine::SettingsAsset& s, const engine::AssetDecodeContext& c) {
  const auto& tree = AssetJson::Object(s.data(), "the sprite atlas table", c);
  auto info = std::make_shared<SpriteAtlasAssetBundleInfo>();
  const auto* datas = AssetJson::Optional(tree, "datas");
  // A missing list and a null one both give an empty table, not a failure.
  if (!datas || datas->IsNull()) return info;
  for (const auto& item : AssetJson::Array(*datas, "datas", c).Items()) {
    // Called for its check alone: the entry must be an object before its members are looked up.
    AssetJson::Object(item, "a sprite atlas entry", c);
    SpriteAtlasAssetBundleInfo::Data data{AssetJson::String(AssetJson::Required(item, "tag", c), "tag", c),
                                          AssetJson::String(AssetJson::Required(item, "assetBundleName", c),
                                                            "assetBundleName", c)};
    // Compares with the entries read so far, which keeps tags unique: for tags a, b, a the third
    // entry fails before it is stored.
    for (const auto& existing : info->datas)
      if (existing.tag == data.tag) c.Fail("the sprite atlas table repeats the tag \"" + data.tag + "\"");
    info->datas.push_back(std::move(data));
  }
  return info;
}

const bool registered = [] {
  engine::AssetTypeRegistry::RegisterSettingsClass<SpriteAtlasAssetBundleInfo>("SpriteAtlasAssetBundleInfo", Read);
  return true;
}();

}  // namespace

}  // namespace Lanternfall::UI
