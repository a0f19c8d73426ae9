#pragma once
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// How one fetch-and-extract ended, for the caller that records what was installed.
struct ZipFetchResult {
  bool fetched = false;
  bool extracted = false;
  // Why it did not succeed.
  std::string error;

  bool succeeded() const { return fetched && extracted; }
};

}  // namespace Vantorel::Kelt::ResourceManagement
