/*
 * Declares a readable, writable and seekable stream that owns its bytes and, once closed, refuses
 * stream operations but still lets the bytes be fetched.
 */
#pragma once
#include <string>

#include "engine/io/Stream.h"

namespace engine {

// A stream over bytes held in memory; writes past the end grow them.
class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  // The position starts at 0, so a first write overwrites the given bytes rather than appending to
  // them.
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  bool CanRead() const override { return !closed_; }
  bool CanSeek() const override { return !closed_; }
  bool CanWrite() const override { return !closed_; }
  int64_t Length() const override;
  int64_t Position() const override;
  void SetPosition(int64_t position) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int Read(uint8_t* buffer, int offset, int count) override;
  void Write(const uint8_t* buffer, int offset, int count) override;
  void Flush() override {}
  void SetLength(int64_t length) override;
  // Only sets the flag; the bytes stay, so a writer's result can be taken through bytes() after
  // closing.
  void Close() override { closed_ = true; }

  bool closed() const { return closed_; }
  const std::string& bytes() const { return bytes_; }

 private:
  void CheckOpen() const;

  std::string bytes_;
  // Never negative, but may exceed the size of the bytes.
  int64_t position_ = 0;
  bool closed_ = false;
};

}  // namespace engine
