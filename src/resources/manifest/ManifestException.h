#pragma once
#include "resources/ResourceException.h"

namespace Vantorel::Kelt::ResourceManagement {

// A manifest text that cannot be read, or a query for a name a manifest does not hold.
class ManifestException : public ResourceException {
 public:
  using ResourceException::ResourceException;
};

}  // namespace Vantorel::Kelt::ResourceManagement
