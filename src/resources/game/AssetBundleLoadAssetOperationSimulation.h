#pragma once
#include "engine/assets/AssetTypeRegistry.h"
#include "resources/game/AssetBundleLoadAssetOperation.h"

namespace Vantorel::Kelt::ResourceManagement {

// Stands in for a bundle while content is authored: done at once with the given object.
class AssetBundleLoadAssetOperationSimulation : public AssetBundleLoadAssetOperation {
 public:
  explicit AssetBundleLoadAssetOperationSimulation(engine::AssetView simulatedObject)
      : simulatedObject(std::move(simulatedObject)) {}

  bool Update() override { return false; }
  bool IsDone() override { return true; }

  engine::AssetView simulatedObject;

 protected:
  const engine::AssetView* SimulatedAsset() const override { return &simulatedObject; }
};

}  // namespace Vantorel::Kelt::ResourceManagement
