#pragma once
#include <string>

#include "resources/manifest/IResourceManifest.h"

namespace Vantorel::Kelt::ResourceManagement {

// Installed resources: where each lies and whether it may be deleted.
class ILocalResourceManifest : public virtual IResourceManifest {
 public:
  // The stored path: tag form until ProcessPath ran.
  virtual const std::string& GetPath(const std::string& resource) const = 0;
  virtual bool GetDeletable(const std::string& resource) const = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
