#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Stream.h"

namespace Vantorel::Kelt::ResourceManagement {

// Unscrambles an XOR-protected file while it is read: the key index always
// follows the position of the wrapped stream, so readers may seek freely.
// Serves one reader at a time. Owns the wrapped stream.
class XORStream final : public engine::Stream {
 public:
  XORStream(std::vector<uint8_t> key, std::unique_ptr<engine::Stream> target);
  ~XORStream() override;

  bool CanRead() const override { return target->CanRead(); }
  bool CanSeek() const override { return target->CanSeek(); }
  bool CanWrite() const override { return target->CanWrite(); }
  int64_t Length() const override { return target->Length(); }
  int64_t Position() const override { return target->Position(); }
  void SetPosition(int64_t position) override;
  // Throws ResourceException "Unknown SeekOrigin : {0}" for any other origin, before moving.
  int64_t Seek(int64_t offset, engine::SeekOrigin origin) override;
  int Read(uint8_t* buffer, int offset, int count) override;
  // The caller's bytes are left as they are.
  void Write(const uint8_t* buffer, int offset, int count) override;
  void Flush() override { target->Flush(); }
  void SetLength(int64_t length) override { target->SetLength(length); }
  void Close() override;

  int64_t keyPosition() const { return keyPosition_; }

  // Combines length bytes from offset with the key from keyOffset on, wrapping;
  // answers the key index after the last byte.
  static int64_t XOREncrypt(const std::vector<uint8_t>& key, uint8_t* data, int64_t offset, int64_t length,
                            int64_t keyOffset);
  static int64_t XORDecrypt(const std::vector<uint8_t>& key, uint8_t* data, int64_t offset, int64_t length,
                            int64_t keyOffset) {
    return XOREncrypt(key, data, offset, length, keyOffset);
  }

 private:
  int64_t KeyIndexOf(int64_t position) const { return position % static_cast<int64_t>(key.size()); }

  std::unique_ptr<engine::Stream> target;
  std::vector<uint8_t> key;
  int64_t keyPosition_ = 0;
  std::vector<uint8_t> scratch;
};

}  // namespace Vantorel::Kelt::ResourceManagement
