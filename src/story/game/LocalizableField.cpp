/*
 * Turns one JSON value into a localizable string by trying null, then a bare string, then an
 * object whose one permitted key is stringID.
 */
#include "story/game/LocalizableField.h"

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"

namespace Lanternfall {

Framework::LocalizableString ReadLocalizableField(const engine::json::JsonValue& v, std::string_view what,
                                                  const engine::AssetDecodeContext& c) {
  using engine::AssetJson;
  if (v.IsNull()) return {};
  if (v.IsString()) return Framework::LocalizableString(v.AsString());
  const auto& object = AssetJson::Object(v, what, c);
  AssetJson::OnlyKeys(object, {"stringID"}, what, c);
  const auto* id = AssetJson::Optional(object, "stringID");
  // An object without the key and one whose stringID is null both give the empty text.
  if (!id || id->IsNull()) return {};
  return Framework::LocalizableString(AssetJson::String(*id, what, c));
}

}  // namespace Lanternfall
