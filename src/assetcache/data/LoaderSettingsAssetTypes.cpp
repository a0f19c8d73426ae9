// The settings classes of the assets the story asset loader reads from bundles.
#include <stdexcept>

#include "assetcache/data/SecretSceneData.h"
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "foundation/plainjson/JsonUtil.h"
#include "stage/background/BackgroundData.h"
#include "stage/characters/CharacterData.h"
#include "story/graph/StoryAssetsInfo.h"

namespace Lanternfall {

namespace {

using engine::AssetDecodeContext;
using engine::AssetJson;
using engine::SettingsAsset;
using engine::json::JsonValue;

// Reads an object holding an asset name. Both {} and {"assetName": null} give a default
// StringAsset, so a reference left unset in the content is accepted; any other name has to be read
// as a string.
Framework::StringAsset ReadStringAsset(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  const JsonValue& object = AssetJson::Object(v, what, c);
  const JsonValue* name = AssetJson::Optional(object, "assetName");
  if (!name || name->IsNull()) return Framework::StringAsset();
  return Framework::StringAsset(AssetJson::String(*name, what, c));
}

// Accepts an id in two forms: "intro" and {"stringID": "intro"} both give "intro". In the object
// form stringID is required, unlike the optional assetName in ReadStringAsset.
std::string ReadStringId(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  if (v.IsString()) return v.AsString();
  return AssetJson::String(AssetJson::Required(AssetJson::Object(v, what, c), "stringID", c), what, c);
}

// Builds the background from the fields that are present; an absent one keeps the value
// BackgroundData was constructed with.
std::shared_ptr<Framework::BackgroundData> ReadBackground(const SettingsAsset& s, const AssetDecodeContext& c) {
  const JsonValue& tree = AssetJson::Object(s.data(), "background data", c);
  auto data = std::make_shared<Framework::BackgroundData>();
  // The name is taken from the asset itself, not from a field of its data.
  data->name = s.name();
  if (const JsonValue* v = AssetJson::Optional(tree, "spriteAsset")) data->spriteAsset = ReadStringAsset(*v, "spriteAsset", c);
  if (const JsonValue* v = AssetJson::Optional(tree, "backgroundLight")) data->backgroundLight = AssetJson::Colour(*v, "backgroundLight", c);
  if (const JsonValue* v = AssetJson::Optional(tree, "backgroundBrightness"))
    data->backgroundBrightness = static_cast<float>(AssetJson::Number(*v, "backgroundBrightness", c));
  if (const JsonValue* v = AssetJson::Optional(tree, "ambientLight")) data->ambientLight = AssetJson::Colour(*v, "ambientLight", c);
  if (const JsonValue* v = AssetJson::Optional(tree, "ambientBrightness"))
    data->ambientBrightness = static_cast<float>(AssetJson::Number(*v, "ambientBrightness", c));
  // The items of each bgos array are appended in file order and none is skipped, because an object
  // and its bundle name are matched by index alone. Dropping an item here would shift every later
  // pair.
  if (const JsonValue* v = AssetJson::Optional(tree, "bgosAsset"))
    for (const auto& item : AssetJson::Array(*v, "bgosAsset", c).Items()) data->bgosAsset.push_back(ReadStringAsset(item, "bgosAsset", c));
  if (const JsonValue* v = AssetJson::Optional(tree, "bgosPos"))
    for (const auto& item : AssetJson::Array(*v, "bgosPos", c).Items()) data->bgosPos.push_back(AssetJson::Vec3(item, "bgosPos", c));
  if (const JsonValue* v = AssetJson::Optional(tree, "bgosRot"))
    for (const auto& item : AssetJson::Array(*v, "bgosRot", c).Items()) data->bgosRot.push_back(AssetJson::Vec3(item, "bgosRot", c));
  // The names are read last, so the size check below sees both finished lists. With both arrays
  // absent it compares 0 with 0 and passes; two objects with one bundle name fail.
  if (const JsonValue* v = AssetJson::Optional(tree, "bgosBundleName"))
    for (const auto& item : AssetJson::Array(*v, "bgosBundleName", c).Items())
      data->bgosBundleName.push_back(AssetJson::String(item, "bgosBundleName", c));
  // The loader reads an object's bundle by the object's index.
  if (data->bgosBundleName.size() != data->bgosAsset.size()) c.Fail("names a bundle for each of its objects unevenly");
  return data;
}

// Rewrites two fields into the form CharacterData::FromJson takes, lets it build the definition,
// then resolves the model, which needs the decode context that FromJson is not given.
std::shared_ptr<Framework::CharacterData> ReadCharacter(const SettingsAsset& s, const AssetDecodeContext& c) {
  // The content writes the shown name as a localizable value and the colour
  // as an array; the definition's own form takes an id and r, g, b, a.
  JsonValue tree = AssetJson::Object(s.data(), "character definition", c);
  // tree is a value of this function, not a reference into the asset's data, because it is changed
  // here. {"stringID": "hero"} becomes "hero", while a firstName that is already a string is left
  // as it is.
  if (const JsonValue* v = tree.Find("firstName"); v && v->IsObject()) tree.Set("firstName", JsonValue(ReadStringId(*v, "firstName", c)));
  // Only an array is converted; a blendColor already written as an object goes to FromJson
  // untouched. A colour with r 1, g 0.5, b 0 and a 1 becomes {"r": 1, "g": 0.5, "b": 0, "a": 1}.
  if (const JsonValue* v = tree.Find("blendColor"); v && v->IsArray()) {
    engine::Color colour = AssetJson::Colour(*v, "blendColor", c);
    JsonValue object = JsonValue::MakeObject();
    object.Set("r", JsonValue(static_cast<double>(colour.r)));
    object.Set("g", JsonValue(static_cast<double>(colour.g)));
    object.Set("b", JsonValue(static_cast<double>(colour.b)));
    object.Set("a", JsonValue(static_cast<double>(colour.a)));
    tree.Set("blendColor", std::move(object));
  }
  // Declared outside the try because the model is added after it. That later use needs data to be
  // set, so the code relies on c.Fail not returning from the catch.
  std::shared_ptr<Framework::CharacterData> data;
  // FromJson reports bad content as a runtime_error without knowing the asset; the catch passes
  // its message on through the decode context. Exceptions of other families are not caught here.
  try {
    data = Framework::CharacterData::FromJson(tree, s.name());
  } catch (const std::runtime_error& e) {
    c.Fail(e.what());
  }
  // Reading from the asset's data instead of tree makes no difference, as the rewrites above touch
  // only firstName and blendColor. The lookup stays outside the try, so its own failure is not
  // reported a second time.
  if (const JsonValue* v = AssetJson::Optional(s.data(), "model"))
    data->model = c.Require<engine::GameObject>(AssetJson::String(*v, "model", c));
  return data;
}

// Follows the same pattern as ReadBackground: each field is optional and an absent one keeps its
// constructed value.
std::shared_ptr<SecretSceneData> ReadSecretScene(const SettingsAsset& s, const AssetDecodeContext& c) {
  const JsonValue& tree = AssetJson::Object(s.data(), "secret scene", c);
  auto data = std::make_shared<SecretSceneData>();
  if (const JsonValue* v = AssetJson::Optional(tree, "secretSceneName"))
    data->secretSceneName = Framework::LocalizableString(ReadStringId(*v, "secretSceneName", c));
  if (const JsonValue* v = AssetJson::Optional(tree, "backgroundData")) data->backgroundData = ReadStringAsset(*v, "backgroundData", c);
  // The two thumbnails are resolved to sprites while decoding, whereas backgroundData above is
  // kept as a name only.
  if (const JsonValue* v = AssetJson::Optional(tree, "thumbnail"))
    data->thumbnail = c.Require<engine::Sprite>(AssetJson::String(*v, "thumbnail", c));
  if (const JsonValue* v = AssetJson::Optional(tree, "thumbnailBlur"))
    data->thumbnailBlur = c.Require<engine::Sprite>(AssetJson::String(*v, "thumbnailBlur", c));
  if (const JsonValue* v = AssetJson::Optional(tree, "expressions"))
    for (const auto& item : AssetJson::Array(*v, "expressions", c).Items())
      data->expressions.push_back(AssetJson::String(item, "expressions", c));
  // The three numbers are independent, so {"size": 64} sets the size and leaves both anchors at
  // their defaults.
  if (const JsonValue* v = AssetJson::Optional(tree, "qrcodeinfo")) {
    const JsonValue& qr = AssetJson::Object(*v, "qrcodeinfo", c);
    if (const JsonValue* n = AssetJson::Optional(qr, "anchorX")) data->qrcodeinfo.anchorX = AssetJson::Int(*n, "anchorX", c);
    if (const JsonValue* n = AssetJson::Optional(qr, "anchorY")) data->qrcodeinfo.anchorY = AssetJson::Int(*n, "anchorY", c);
    if (const JsonValue* n = AssetJson::Optional(qr, "size")) data->qrcodeinfo.size = AssetJson::Int(*n, "size", c);
  }
  return data;
}

// Fills the object by reflection-like population instead of field by field, so this function names
// no fields.
std::shared_ptr<Framework::StoryAssetsInfo> ReadStoryAssetsInfo(const SettingsAsset& s, const AssetDecodeContext& c) {
  auto info = std::make_shared<Framework::StoryAssetsInfo>();
  try {
    // PopulateObject takes text, so the parsed data is written back to a string first. Any
    // std::exception is turned into a decode failure, a wider net than the runtime_error caught in
    // ReadCharacter.
    Kestrix::BaseGame::JsonUtil::PopulateObject(s.data().ToString(), *info);
  } catch (const std::exception& e) {
    c.Fail(e.what());
  }
  return info;
}

// The value exists only so that its initializer runs during static initialization and pairs each
// class name with its type and reader. The registry must therefore be usable that early, and a new
// settings class needs its own line here. Nothing else refers to this constant, so the object file
// has to be linked in for the registrations to happen.
const bool registered = [] {
  engine::AssetTypeRegistry::RegisterSettingsClass<Framework::BackgroundData>("BackgroundData", ReadBackground);
  engine::AssetTypeRegistry::RegisterSettingsClass<Framework::CharacterData>("CharacterData", ReadCharacter);
  engine::AssetTypeRegistry::RegisterSettingsClass<SecretSceneData>("SecretSceneData", ReadSecretScene);
  engine::AssetTypeRegistry::RegisterSettingsClass<Framework::StoryAssetsInfo>("StoryAssetsInfo", ReadStoryAssetsInfo);
  return true;
}();

}  // namespace

}  // namespace Lanternfall
