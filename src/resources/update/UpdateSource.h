#pragma once
#include "resources/manifest/ResourceManifest.h"
#include "resources/update/IUpdateSource.h"

namespace Vantorel::Kelt::ResourceManagement {

// Base of the sources: the resource queries answer from the source's own manifest.
class UpdateSource : public IUpdateSource {
 public:
  const IResourceManifest* Manifest() const override { return hasManifest ? &manifest : nullptr; }
  UpdateDetails& GetUpdateDetails() override { return details; }
  bool Contains(const std::string& resource) const override { return manifest.Contains(resource); }
  const std::string& GetHash(const std::string& resource) const override { return manifest.GetHash(resource); }
  uint64_t GetSize(const std::string& resource) const override { return manifest.GetSize(resource); }
  EncryptType GetEncryptType(const std::string& resource) const override {
    return manifest.GetEncryptType(resource);
  }

 protected:
  // What every source's Verify does: nothing when its manifest is missing or
  // older than the local one, else the manifest diff with updateType on every element.
  UpdateDetails& VerifyWith(const ILocalResourceManifest& local, int updateType);

  ResourceManifest manifest;
  bool hasManifest = false;
  UpdateDetails details;
};

}  // namespace Vantorel::Kelt::ResourceManagement
