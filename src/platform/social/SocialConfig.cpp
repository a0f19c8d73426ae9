/*
 * Reads the "SocialConfig" settings asset into a map of settings by group name and looks groups up
 * in it. The reader is registered during static initialisation. Content it cannot accept is
 * reported through the decode context, while an unknown group only shows at lookup, as a
 * SocialException.
 */
#include "platform/social/SocialConfig.h"

#include <memory>

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "platform/social/SocialException.h"

namespace Vantorel::Social {

const SocialConfig::SocialData& SocialConfig::operator[](const std::string& group) const {
  auto found = socialList.find(group);
  if (found == socialList.end()) throw SocialException("The social settings hold no group \"" + group + "\".");
  return found->second;
}

namespace {

using engine::AssetJson;

SocialPlatformType ReadPlatform(const engine::json::JsonValue& v, const engine::AssetDecodeContext& c) {
  // A member name, or the number the settings editor writes.
  const std::string text =
      v.IsString() ? AssetJson::String(v, "loginPlatform", c) : std::to_string(AssetJson::Int(v, "loginPlatform", c));
  // Both forms arrive here as text, the number 1 as "1", so EnumFromString is the single check for
  // names and numbers.
  SocialPlatformType type{};
  if (!Kestrix::BaseGame::EnumFromString(text, type)) c.Fail("loginPlatform \"" + text + "\" is no sign-in platform");
  return type;
}

// {"socialList": {group: {"loginPlatform": name or number,
//   "sharePlatformList": [numbers] or null, "shareBaseUrl": text}}}.
std::shared_ptr<SocialConfig> Read(const engine::SettingsAsset& s, const engine::AssetDecodeContext& c) {
  const auto& tree = AssetJson::Object(s.data(), "the social settings", c);
  auto config = std::make_shared<SocialConfig>();
  const auto* list = AssetJson::Optional(tree, "socialList");
  // No list gives an empty config and not an error; each later group lookup then throws.
  if (!list || list->IsNull()) return config;
  for (const auto& member : AssetJson::Object(*list, "socialList", c).Members()) {
    const std::string group{std::string_view(member.name)};
    const auto& item = AssetJson::Object(member.value, "the social group \"" + group + "\"", c);
    SocialConfig::SocialData data;
    data.loginPlatform = ReadPlatform(AssetJson::Required(item, "loginPlatform", c), c);
    // Null or absent leaves the list null, which offers all platforms; [] gives a list that is
    // present but empty.
    if (const auto* platforms = AssetJson::Optional(item, "sharePlatformList"); platforms && !platforms->IsNull()) {
      std::vector<int> numbers;
      for (const auto& number : AssetJson::Array(*platforms, "sharePlatformList", c).Items())
        numbers.push_back(AssetJson::Int(number, "a share platform", c));
      data.sharePlatformList = std::move(numbers);
    }
    if (const auto* url = AssetJson::Optional(item, "shareBaseUrl"); url && !url->IsNull())
      data.shareBaseUrl = AssetJson::String(*url, "shareBaseUrl", c);
    // emplace keeps the first entry and returns false for a repeated name, so a duplicate is
    // reported and does not silently win or lose.
    if (!config->socialList.emplace(group, std::move(data)).second) c.Fail("the social group \"" + group + "\" is repeated");
  }
  return config;
}

// The constant exists for its initialiser, which registers the reader before any asset is decoded
// through it.
const bool registered = [] {
  engine::AssetTypeRegistry::RegisterSettingsClass<SocialConfig>("SocialConfig", Read);
  return true;
}();

}  // namespace

}  // namespace Vantorel::Social
