#pragma once
#include <string>
#include <vector>

#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/IAssetBundleManifest.h"
#include "resources/manifest/ILocalResourceManifest.h"
#include "resources/manifest/LocalResourceManifest.h"

namespace Vantorel::Kelt::ResourceManagement {

// A read-only view joining the installed resources and the bundle manifest;
// it owns neither, and both must outlive it. Resource-name queries take a
// bundle name: every bundle is listed in <platform>.fl under its own name.
class LocalAssetBundleManifest : public ILocalResourceManifest, public IAssetBundleManifest {
 public:
  LocalAssetBundleManifest(const LocalResourceManifest& resources, const AssetBundleManifest& bundles)
      : resources(resources), bundles(bundles) {}

  const std::string& GetPath(const std::string& name) const override { return resources.GetPath(name); }
  bool GetDeletable(const std::string& name) const override { return resources.GetDeletable(name); }
  uint64_t Version() const override { return resources.Version(); }
  // The bundle names.
  std::vector<std::string> GetAll() const override { return bundles.GetAll(); }
  bool Contains(const std::string& name) const override { return resources.Contains(name); }
  const std::string& GetHash(const std::string& name) const override { return resources.GetHash(name); }
  uint64_t GetSize(const std::string& name) const override { return resources.GetSize(name); }
  EncryptType GetEncryptType(const std::string& name) const override { return resources.GetEncryptType(name); }
  const std::string& GetResource(const std::string& bundle) const override { return bundles.GetResource(bundle); }
  const std::vector<std::string>& GetAllDependencies(const std::string& bundle) const override {
    return bundles.GetAllDependencies(bundle);
  }

 private:
  const LocalResourceManifest& resources;
  const AssetBundleManifest& bundles;
};

}  // namespace Vantorel::Kelt::ResourceManagement
