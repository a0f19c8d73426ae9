#pragma once
#include <cstdint>

namespace engine::net {

// Transfer counts of a running or finished request.
struct HttpProgress {
  int64_t uploadedBytes = 0;
  int64_t downloadedBytes = 0;
  // -1 while the answer has announced no length.
  int64_t contentLength = -1;
  // 0 to 1; both 1 once the request is done.
  float uploadProgress = 0.0f;
  float downloadProgress = 0.0f;
  bool isDone = false;
};

}  // namespace engine::net
