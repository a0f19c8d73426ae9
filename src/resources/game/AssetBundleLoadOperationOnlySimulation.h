#pragma once
#include "resources/game/AssetBundleLoadOperation.h"

namespace Vantorel::Kelt::ResourceManagement {

// Stands in for a bundle load while content is authored: done from the start.
class AssetBundleLoadOperationOnlySimulation : public AssetBundleLoadOperation {
 public:
  bool Update() override { return isDone; }
  bool IsDone() override { return isDone; }

  bool isDone = true;
};

}  // namespace Vantorel::Kelt::ResourceManagement
