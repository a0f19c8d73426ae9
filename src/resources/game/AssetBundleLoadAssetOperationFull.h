#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetBundleRequest.h"
#include "resources/game/AssetBundleLoadAssetOperation.h"

namespace Vantorel::Kelt::ResourceManagement {

// Loads one asset of a type once its bundle and the bundle's dependencies are
// loaded. A bundle that could not be opened ends the operation with no asset.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
 public:
  AssetBundleLoadAssetOperationFull(std::string assetBundleName, std::string assetName, std::type_index type)
      : assetBundleName(std::move(assetBundleName)), assetName(std::move(assetName)), type(type) {}

  bool Update() override;
  bool IsDone() override { return noBundle || (request && request->isDone()); }

  std::string assetBundleName;
  std::string assetName;
  std::type_index type;
  std::shared_ptr<engine::AssetBundleRequest> request;

 protected:
  const engine::AssetBundleRequest* EngineRequest() const override { return request.get(); }

 private:
  bool noBundle = false;
};

}  // namespace Vantorel::Kelt::ResourceManagement
