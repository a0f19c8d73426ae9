#pragma once
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "resources/game/AssetBundleLoadOperation.h"

namespace Vantorel::Kelt::ResourceManagement {

// Loads a scene of a bundle once the bundle and its dependencies are loaded.
class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
 public:
  AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName, bool isAdditive)
      : assetBundleName(std::move(assetBundleName)), levelName(std::move(levelName)), isAdditive(isAdditive) {}

  bool Update() override;
  bool IsDone() override { return request && request->isDone(); }

  std::string assetBundleName;
  std::string levelName;
  bool isAdditive;
  std::shared_ptr<engine::AsyncOperation> request;
};

}  // namespace Vantorel::Kelt::ResourceManagement
