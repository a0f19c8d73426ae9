#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Where a bundle's bytes come from: a file (from a byte offset on), a stream
// or memory. Positions count from the bundle's first byte.
class BundleSource {
 public:
  virtual ~BundleSource() = default;
  // Bytes of the bundle from its first byte to the end of the source.
  virtual uint64_t Length() const = 0;
  // Exactly count bytes from position; throws AssetBundleException (Unreadable)
  // when the source ends early or fails. Callers check count against Length first.
  virtual std::string ReadAt(uint64_t position, uint64_t count) = 0;
  // Lets go of the file or stream; later reads fail.
  virtual void Close() = 0;
};

}  // namespace engine
