#pragma once
#include <string>

namespace Lanternfall {

// The bundle and asset names the story asset loader asks the cache for.
// Names are lower-cased letter by letter in ASCII only, so a bundle's name
// never depends on the device's language.
class AssetNames {
 public:
  static std::string ToLower(const std::string& text);

  static std::string BackgroundBundle(const std::string& locationName) { return "background_" + ToLower(locationName); }
  static std::string BackgroundTextureBundle(const std::string& spriteAssetName) {
    return "backgroundtexture_" + ToLower(spriteAssetName);
  }
  static std::string BackgroundObjectKey(const std::string& objectPrefix, const std::string& assetName) {
    return objectPrefix + "_" + assetName;
  }
  static std::string CharacterBundle(const std::string& characterName) { return "character_" + ToLower(characterName); }
  static std::string EpisodeBundle(const std::string& episodeText) { return ToLower(episodeText); }
  static std::string StoryAssetsInfoAsset(const std::string& episodeText) { return ToLower(episodeText) + "_assetsInfo"; }
  static std::string StoryObjectAsset(const std::string& episodeText) { return ToLower(episodeText); }
};

}  // namespace Lanternfall
