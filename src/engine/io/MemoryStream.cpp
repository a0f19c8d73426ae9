/*
 * Implements a stream over a string of bytes with one position shared by reads and writes. Each
 * operation here first checks that the stream is open, then works from that position and moves it
 * on. The position may lie past the end: reads there give 0, and a write fills the gap.
 */
#include "engine/io/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

void MemoryStream::CheckOpen() const {
  if (closed_) throw std::runtime_error("Cannot access a closed stream.");
}

int64_t MemoryStream::Length() const {
  CheckOpen();
  return static_cast<int64_t>(bytes_.size());
}

int64_t MemoryStream::Position() const {
  CheckOpen();
  return position_;
}

void MemoryStream::SetPosition(int64_t position) {
  CheckOpen();
  if (position < 0) throw std::out_of_range("A stream position cannot be negative.");
  // No upper limit is applied, and moving past the end does not grow the bytes.
  position_ = position;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  CheckOpen();
  int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : Length();
  SetPosition(base + offset);
  return position_;
}

int MemoryStream::Read(uint8_t* buffer, int offset, int count) {
  CheckOpen();
  int64_t size = static_cast<int64_t>(bytes_.size());
  if (count <= 0 || position_ >= size) return 0;
  int n = static_cast<int>(std::min<int64_t>(count, size - position_));
  std::memcpy(buffer + offset, bytes_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

void MemoryStream::Write(const uint8_t* buffer, int offset, int count) {
  CheckOpen();
  if (count <= 0) return;
  size_t end = static_cast<size_t>(position_) + static_cast<size_t>(count);
  // With 3 bytes and the position at 5, writing 2 makes the length 7, and bytes 3 and 4 become
  // zero.
  if (bytes_.size() < end) bytes_.resize(end, '\0');
  std::memcpy(bytes_.data() + position_, buffer + offset, static_cast<size_t>(count));
  position_ = static_cast<int64_t>(end);
}

void MemoryStream::SetLength(int64_t length) {
  CheckOpen();
  if (length < 0) throw std::out_of_range("A stream length cannot be negative.");
  bytes_.resize(static_cast<size_t>(length), '\0');
  // Shortening pulls a position beyond the new end back to it; growing leaves the position alone.
  position_ = std::min(position_, length);
}

}  // namespace engine
