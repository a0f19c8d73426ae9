#pragma once
#include <string>
#include <vector>

namespace Vantorel::Kelt::ResourceManagement {

// Content bundles by name. Queries of an unknown bundle throw ManifestException.
class IAssetBundleManifest {
 public:
  virtual ~IAssetBundleManifest() = default;
  virtual const std::string& GetResource(const std::string& bundle) const = 0;
  // The stored list itself.
  virtual const std::vector<std::string>& GetAllDependencies(const std::string& bundle) const = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
