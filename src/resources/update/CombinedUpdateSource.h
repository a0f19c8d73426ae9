#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/update/UpdateSource.h"

namespace Vantorel::Kelt::ResourceManagement {

// Several sources seen as one: the chosen source is the last with the highest
// version, and each of its resources is taken from the last source that lists
// it with that version or with the chosen source's hash. Sources whose
// manifests could not be read take no part, so with none left there is no
// combined manifest and the verify asks for no change.
class CombinedUpdateSource : public UpdateSource {
 public:
  class CombinedResourceManifest : public ResourceManifest {
   public:
    // Resource name to the index of the source it is taken from.
    Kestrix::BaseGame::OrderedMap<std::string, int> sourceDic;
  };

  // Ignored once initialised.
  void Append(std::shared_ptr<IUpdateSource> source);
  void Append(std::shared_ptr<IUpdateSource> source, int priority);

  const IResourceManifest* Manifest() const override { return hasManifest ? &combined : nullptr; }
  engine::Routine Initialize() override;
  UpdateDetails& Verify(const ILocalResourceManifest& localManifest) override;
  void MakeDownloadList() override;
  // From the last source to the first.
  engine::Routine Update() override;

  // Forwarded to the source the resource was taken from; ManifestException
  // when none was (Contains then answers false).
  bool Contains(const std::string& resource) const override;
  const std::string& GetHash(const std::string& resource) const override;
  std::string GetPath(const std::string& resource) const override;
  uint64_t GetSize(const std::string& resource) const override;
  bool GetDeletable(const std::string& resource) const override;
  EncryptType GetEncryptType(const std::string& resource) const override {
    return combined.GetEncryptType(resource);
  }

  uint64_t version() const { return combinedVersion; }

 private:
  IUpdateSource& SourceOf(const std::string& resource) const;

  std::vector<std::shared_ptr<IUpdateSource>> sources;
  std::vector<int> priorities;
  bool initialised = false;
  CombinedResourceManifest combined;
  uint64_t combinedVersion = 0;
  int nextPriority = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
