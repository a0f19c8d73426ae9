#pragma once
#include <string>
#include <string_view>

#include "resources/manifest/ILocalResourceManifest.h"
#include "resources/manifest/ResourceData.h"
#include "resources/manifest/ResourceTable.h"

namespace Vantorel::Kelt::ResourceManagement {

// The installed-content manifest, <persistent>/<platform>.fl: the source form
// plus "path" (tag form) and "deletable" in each entry.
class LocalResourceManifest : public ResourceTable<LocalResourceData, ILocalResourceManifest> {
 public:
  const std::string& GetPath(const std::string& resource) const override { return Get(resource).path; }
  bool GetDeletable(const std::string& resource) const override { return Get(resource).deletable; }

  LocalResourceManifest Copy() const { return *this; }
  std::string ToJson() const;
  // Throws ManifestException on malformed text or a value that does not fit.
  static LocalResourceManifest Parse(std::string_view text);
  // Turns every tag path into a real one, in place. Only for the in-memory copy
  // loaders use: the saved file keeps tag paths.
  void ProcessPath();
};

}  // namespace Vantorel::Kelt::ResourceManagement
