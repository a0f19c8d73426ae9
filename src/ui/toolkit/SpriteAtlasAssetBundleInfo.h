#pragma once
#include <string>
#include <vector>

namespace Lanternfall::UI {

// Which content bundle holds each late-bound sprite atlas. Bundles carry it as
// a settings asset of this class; the game reads it as "LNFSpriteAtlasInfo"
// from the bundle "lnfsprite".
class SpriteAtlasAssetBundleInfo {
 public:
  struct Data {
    std::string tag;
    std::string assetBundleName;
  };

  // Tags are unique within the list.
  std::vector<Data> datas;
};

}  // namespace Lanternfall::UI
