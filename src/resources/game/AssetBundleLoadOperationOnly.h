#pragma once
#include <string>

#include "resources/game/AssetBundleLoadOperation.h"

namespace Vantorel::Kelt::ResourceManagement {

// Done once the bundle and its dependencies are loaded.
class AssetBundleLoadOperationOnly : public AssetBundleLoadOperation {
 public:
  explicit AssetBundleLoadOperationOnly(std::string bundleName) : bundleName(std::move(bundleName)) {}

  bool Update() override;
  bool IsDone() override { return isDone; }

  std::string bundleName;
  bool isDone = false;
};

}  // namespace Vantorel::Kelt::ResourceManagement
