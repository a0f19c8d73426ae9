/*
 * Keeps the content bundles in one map by name, with look-ups for a bundle's resource and
 * dependencies and conversion to and from JSON. Both look-ups throw for an unknown name, so
 * Contains is the test to make first when a name may be unlisted.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "resources/manifest/AssetBundleData.h"
#include "resources/manifest/IAssetBundleManifest.h"

namespace Vantorel::Kelt::ResourceManagement {

// <platform>.abm: {"assetBundles":{name:{"resource","dependencies":[...]}}}.
class AssetBundleManifest : public IAssetBundleManifest {
 public:
  const std::string& GetResource(const std::string& bundle) const override { return Get(bundle).resource; }
  const std::vector<std::string>& GetAllDependencies(const std::string& bundle) const override {
    return Get(bundle).dependencies;
  }
  bool Contains(const std::string& bundle) const { return assetBundles.Contains(bundle); }
  std::vector<std::string> GetAll() const;
  AssetBundleManifest Copy() const { return *this; }
  std::string ToJson() const;
  // Throws ManifestException on malformed text or a value that does not fit.
  static AssetBundleManifest Parse(std::string_view text);

  // References returned by GetResource and GetAllDependencies point into this map, so changing it
  // can affect callers that still hold one.
  Kestrix::BaseGame::OrderedMap<std::string, AssetBundleData> assetBundles;

 private:
  // Shared by both look-ups, which keeps their unknown-name error the same.
  const AssetBundleData& Get(const std::string& bundle) const;
};

}  // namespace Vantorel::Kelt::ResourceManagement
