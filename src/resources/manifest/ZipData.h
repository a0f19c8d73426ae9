#pragma once
#include <cstdint>
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// One zip of a source.
struct ZipData {
  // Relative to the source's platform folder.
  std::string path;
  // Bytes of the zip; chooses between a group zip and single zips.
  uint64_t size = 0;

  bool operator==(const ZipData&) const = default;
};

}  // namespace Vantorel::Kelt::ResourceManagement
