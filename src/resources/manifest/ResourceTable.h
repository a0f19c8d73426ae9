#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "resources/manifest/ManifestException.h"

namespace Vantorel::Kelt::ResourceManagement {

// The version and the entries by resource name shared by the source and the
// local manifest; Entry is ResourceData or LocalResourceData.
template <class Entry, class Interface>
class ResourceTable : public Interface {
 public:
  uint64_t Version() const override { return version; }
  void SetVersion(uint64_t value) { version = value; }

  std::vector<std::string> GetAll() const override {
    std::vector<std::string> names;
    names.reserve(resources.size());
    for (const auto& entry : resources) names.push_back(entry.first);
    return names;
  }
  bool Contains(const std::string& resource) const override { return resources.Contains(resource); }
  const std::string& GetHash(const std::string& resource) const override { return Get(resource).hash; }
  uint64_t GetSize(const std::string& resource) const override { return Get(resource).size; }
  EncryptType GetEncryptType(const std::string& resource) const override { return Get(resource).encrypType; }

  // Throws ManifestException for a name the manifest does not hold.
  const Entry& Get(const std::string& resource) const {
    const Entry* entry = resources.Find(resource);
    if (!entry) throw ManifestException("The manifest holds no resource \"" + resource + "\".");
    return *entry;
  }
  Entry& Get(const std::string& resource) {
    return const_cast<Entry&>(static_cast<const ResourceTable&>(*this).Get(resource));
  }
  // Adds the name when missing, else replaces its entry in place.
  void Set(const std::string& resource, Entry entry) { resources.Set(resource, std::move(entry)); }
  const Entry& GetResource(const std::string& resource) const { return Get(resource); }

  Kestrix::BaseGame::OrderedMap<std::string, Entry> resources;

 protected:
  uint64_t version = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
