#pragma once
#include <cstdint>

namespace engine {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

// A seekable byte stream. Reads and writes move the position by the bytes
// actually moved; a read at the end answers 0. Errors are thrown as
// std::runtime_error (std::ios_base::failure for file errors).
class Stream {
 public:
  virtual ~Stream() = default;

  virtual bool CanRead() const = 0;
  virtual bool CanSeek() const = 0;
  virtual bool CanWrite() const = 0;
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t position) = 0;
  // Answers the new position.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  // Up to count bytes into buffer[offset...]; answers how many were read.
  virtual int Read(uint8_t* buffer, int offset, int count) = 0;
  virtual void Write(const uint8_t* buffer, int offset, int count) = 0;
  virtual void Flush() = 0;
  virtual void SetLength(int64_t length) = 0;
  // Releases what the stream holds; later calls but Close fail. Closing twice is harmless.
  virtual void Close() = 0;
};

}  // namespace engine
