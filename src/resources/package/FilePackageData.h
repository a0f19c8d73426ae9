#pragma once
#include <cstdint>
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// One entry of a packed file's index: a file's name in the package and its length in bytes.
struct FilePackageData {
  std::string res;
  int32_t len = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
