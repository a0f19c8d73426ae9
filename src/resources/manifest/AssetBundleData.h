#pragma once
#include <string>
#include <vector>

namespace Vantorel::Kelt::ResourceManagement {

// One content bundle. Bundles are located through <platform>.fl under their
// own names: resource is carried, not consulted.
struct AssetBundleData {
  std::string resource;
  // Bundles to load first.
  std::vector<std::string> dependencies;

  bool operator==(const AssetBundleData&) const = default;
};

}  // namespace Vantorel::Kelt::ResourceManagement
