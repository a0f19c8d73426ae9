#pragma once
#include <typeindex>
#include <vector>

namespace Kestrix::ClientSDK {

// Options for building the action registry at service start.
class RemoteServiceActionLibraryBuilder {
 public:
  // Types whose modules are scanned for action classes besides the library's own.
  std::vector<std::type_index> AdditionalActionAssemblyTypes;
};

}  // namespace Kestrix::ClientSDK
