/*
 * Wraps another stream and applies a repeating XOR key to the bytes passing through it. The key
 * index is always the stream position modulo the key length: moves recompute it, while reads and
 * writes carry it forward by the bytes handled. Moving the wrapped stream from outside would break
 * that link.
 */
#include "resources/scramble/XORStream.h"

#include <cstring>

#include "engine/text/Format.h"
#include "resources/ResourceException.h"

namespace Vantorel::Kelt::ResourceManagement {

XORStream::XORStream(std::vector<uint8_t> key, std::unique_ptr<engine::Stream> target)
    : target(std::move(target)), key(std::move(key)), scratch(4096) {
  // The members are checked through this->, because the parameters of the same names have already
  // been moved from.
  if (this->key.empty()) throw ResourceException("An XOR key cannot be empty.");
  if (!this->target) throw ResourceException("An XOR stream needs a stream to wrap.");
  // The wrapped stream may start away from 0: at position 20, a 13-byte key begins at index 7. A
  // stream that cannot seek starts at key index 0.
  if (this->target->CanSeek()) keyPosition_ = KeyIndexOf(this->target->Position());
}

// After an explicit Close this closes the wrapped stream a second time.
XORStream::~XORStream() { Close(); }

void XORStream::SetPosition(int64_t position) {
  target->SetPosition(position);
  keyPosition_ = KeyIndexOf(position);
}

int64_t XORStream::Seek(int64_t offset, engine::SeekOrigin origin) {
  if (origin != engine::SeekOrigin::Begin && origin != engine::SeekOrigin::Current &&
      origin != engine::SeekOrigin::End) {
    throw ResourceException(engine::text::Format("Unknown SeekOrigin : {0}", static_cast<int>(origin)));
  }
  int64_t position = target->Seek(offset, origin);
  // The index comes from the resulting absolute position, since offset may be relative to the
  // current place or the end.
  keyPosition_ = KeyIndexOf(position);
  return position;
}

int XORStream::Read(uint8_t* buffer, int offset, int count) {
  int n = target->Read(buffer, offset, count);
  // Only the n bytes actually delivered are combined, so a short read advances the key by the
  // right amount.
  keyPosition_ = XOREncrypt(key, buffer, offset, n, keyPosition_);
  return n;
}

void XORStream::Write(const uint8_t* buffer, int offset, int count) {
  if (count <= 0) return;
  // The scratch copy keeps the caller's buffer unchanged; it grows to the largest write and is
  // kept for later ones.
  if (static_cast<size_t>(count) > scratch.size()) scratch.resize(static_cast<size_t>(count));
  std::memcpy(scratch.data(), buffer + offset, static_cast<size_t>(count));
  keyPosition_ = XOREncrypt(key, scratch.data(), 0, count, keyPosition_);
  target->Write(scratch.data(), 0, count);
}

void XORStream::Close() {
  if (target) target->Close();
}

int64_t XORStream::XOREncrypt(const std::vector<uint8_t>& key, uint8_t* data, int64_t offset, int64_t length,
                              int64_t keyOffset) {
  const int64_t keyLength = static_cast<int64_t>(key.size());
  // keyOffset must start below the key length, as the wrap tests only for equality.
  for (int64_t i = 0; i < length; ++i) {
    data[offset + i] ^= key[static_cast<size_t>(keyOffset)];
    if (++keyOffset == keyLength) keyOffset = 0;
  }
  return keyOffset;
}

}  // namespace Vantorel::Kelt::ResourceManagement
