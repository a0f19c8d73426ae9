// The animation-pack components that templates in bundles may carry, with the
// fields content sets on them: each names a text asset of the same bundle.
#include "anim_pack/assets/CreatureJSONDataContent.h"
#include "anim_pack/assets/CreaturePackAsset.h"
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "engine/assets/TextAsset.h"

namespace {

using engine::AssetDecodeContext;
using engine::AssetJson;
using engine::json::JsonValue;

std::shared_ptr<engine::TextAsset> Text(const JsonValue& v, const char* what, const AssetDecodeContext& c) {
  return c.Require<engine::TextAsset>(AssetJson::String(v, what, c));
}

std::shared_ptr<const std::vector<uint8_t>> Bytes(const engine::TextAsset& text) {
  return std::make_shared<const std::vector<uint8_t>>(text.bytes().begin(), text.bytes().end());
}

const bool registered = [] {
  engine::ComponentTypeRegistry::Register<CreaturePackAsset>(
      "CreaturePackAsset",
      {{"creaturePackBytes",
        [](CreaturePackAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          a.creaturePackBytes = Bytes(*Text(v, "creaturePackBytes", c));
        }},
       {"creatureMetaJSON",
        [](CreaturePackAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          a.creatureMetaJSON = std::make_shared<const std::string>(Text(v, "creatureMetaJSON", c)->text());
        }},
       {"load_multicore", [](CreaturePackAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          a.load_multicore = AssetJson::Bool(v, "load_multicore", c);
        }}});
  engine::ComponentTypeRegistry::Register<CreatureJSONDataContent>(
      "CreatureJSONDataContent",
      {{"creatureMetaFile", [](CreatureJSONDataContent& a, const JsonValue& v, const AssetDecodeContext& c) {
          a.creatureMetaFile = std::make_shared<const std::string>(Text(v, "creatureMetaFile", c)->text());
        }}});
  engine::ComponentTypeRegistry::Register<CreaturePackSplitAnimAsset>(
      "CreaturePackSplitAnimAsset",
      {{"creaturePackSplitAnimBytes",
        [](CreaturePackSplitAnimAsset& a, const JsonValue& v, const AssetDecodeContext& c) {
          a.creaturePackSplitAnimBytes = Bytes(*Text(v, "creaturePackSplitAnimBytes", c));
        }}});
  return true;
}();

}  // namespace
