#pragma once
#include <cstdint>
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// One entry of a download list.
struct DownloadInfo {
  // What to fetch, relative to the source's base location.
  std::string path;
  // Expected bytes; 0 when the source does not know.
  uint64_t size = 0;
  // The zip name: the key of UpdateDetails::groupRes.
  std::string name;

  bool operator==(const DownloadInfo&) const = default;
};

}  // namespace Vantorel::Kelt::ResourceManagement
