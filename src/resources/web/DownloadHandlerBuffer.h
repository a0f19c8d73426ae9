/*
 * Appends the chunks of a body to one string, which the owner reads through data() after the
 * transfer.
 */
#pragma once
#include <algorithm>
#include <string>

#include "resources/web/DownloadHandler.h"

namespace Vantorel::Kelt::ResourceManagement {

// Keeps a body in memory (manifests and single files of the network sources).
class DownloadHandlerBuffer final : public DownloadHandler {
 public:
  bool ReceiveData(const uint8_t* data, int64_t dataLength) override {
    // WebRequest takes false as a failed write and ends the transfer.
    if (!data || dataLength <= 0) return false;
    bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(dataLength));
    return true;
  }
  void ReceiveContentLength(int64_t length) override { contentLength = length; }
  void CompleteContent() override {}
  float GetProgress() const override {
    int64_t received = static_cast<int64_t>(bytes.size());
    // Received 50 of 200 gives 0.25. With no announced length the total is what has arrived, so
    // the result is 1 from the first chunk on.
    int64_t total = std::max(contentLength, received);
    return total <= 0 ? 0.0f : static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
  }
  const std::string& data() const { return bytes; }

 private:
  std::string bytes;
  int64_t contentLength = -1;
};

}  // namespace Vantorel::Kelt::ResourceManagement
