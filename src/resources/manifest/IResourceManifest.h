#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "resources/scramble/EncryptType.h"

namespace Vantorel::Kelt::ResourceManagement {

// A set of resources by name. Queries of a name the manifest does not hold
// throw ManifestException; callers ask Contains first where a name may be missing.
class IResourceManifest {
 public:
  virtual ~IResourceManifest() = default;
  // The content version of the whole set, compared unsigned.
  virtual uint64_t Version() const = 0;
  virtual std::vector<std::string> GetAll() const = 0;
  virtual bool Contains(const std::string& resource) const = 0;
  virtual const std::string& GetHash(const std::string& resource) const = 0;
  virtual uint64_t GetSize(const std::string& resource) const = 0;
  virtual EncryptType GetEncryptType(const std::string& resource) const = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
