#pragma once
#include <string>
#include <string_view>

#include "resources/manifest/IResourceManifest.h"
#include "resources/manifest/ResourceData.h"
#include "resources/manifest/ResourceTable.h"

namespace Vantorel::Kelt::ResourceManagement {

// A source's manifest, <platform>.fl: {"Version":n,"resources":{name:{"hash","size","encrypType"}}}.
class ResourceManifest : public ResourceTable<ResourceData, IResourceManifest> {
 public:
  ResourceManifest Copy() const { return *this; }
  std::string ToJson() const;
  // Throws ManifestException on malformed text or a value that does not fit.
  static ResourceManifest Parse(std::string_view text);
};

}  // namespace Vantorel::Kelt::ResourceManagement
