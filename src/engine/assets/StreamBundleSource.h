#pragma once
#include <memory>
#include <string>

#include "engine/assets/BundleSource.h"
#include "engine/io/Stream.h"

namespace engine {

// A bundle read through a seekable stream from its position 0 (an XOR stream
// deciphers as it is read). The stream is borrowed and must stay open while
// the bundle is loaded, or owned when given as a unique_ptr.
class StreamBundleSource final : public BundleSource {
 public:
  explicit StreamBundleSource(Stream& stream);
  explicit StreamBundleSource(std::unique_ptr<Stream> owned);

  uint64_t Length() const override { return length_; }
  std::string ReadAt(uint64_t position, uint64_t count) override;
  void Close() override;

 private:
  std::unique_ptr<Stream> owned_;
  Stream* stream_;
  uint64_t length_ = 0;
};

}  // namespace engine
