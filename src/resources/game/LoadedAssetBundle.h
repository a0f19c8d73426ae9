#pragma once
#include <memory>

#include "engine/assets/AssetBundle.h"

namespace Vantorel::Kelt::ResourceManagement {

// A bundle the manager holds as loaded.
class LoadedAssetBundle {
 public:
  explicit LoadedAssetBundle(std::shared_ptr<engine::AssetBundle> assetBundle) : assetBundle(std::move(assetBundle)) {}

  // Null when the bundle could not be opened (or its protection kind is refused).
  std::shared_ptr<engine::AssetBundle> assetBundle;
};

}  // namespace Vantorel::Kelt::ResourceManagement
