#pragma once
#include <cstdint>
#include <string_view>

namespace Vantorel::Kelt::ResourceManagement {

// Receives the body of a WebRequest as it arrives. The request calls it on one
// thread at a time (the main thread for HTTP, a worker for local files).
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  // False ends the transfer as failed.
  virtual bool ReceiveData(const uint8_t* data, int64_t dataLength) = 0;
  virtual void ReceiveContentLength(int64_t length) = 0;
  virtual void CompleteContent() = 0;
  virtual float GetProgress() const = 0;
  virtual void Dispose() {}
};

}  // namespace Vantorel::Kelt::ResourceManagement
