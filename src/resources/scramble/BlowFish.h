#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Vantorel::Kelt::ResourceManagement {

// The Blowfish block cipher (16 rounds, 64-bit blocks) keyed by a text. A block
// is one unsigned 64-bit value: its low 32 bits are the left half, its high 32
// bits the right half. Key bytes are the key's characters in order (UTF-8 text,
// each character giving its low byte: keys are expected to hold characters
// below 256), reused from the first for as long as the schedule needs bytes, so
// only the first 72 characters count.
class BlowFish {
 public:
  // Throws std::invalid_argument for an empty key, which has no bytes to repeat.
  explicit BlowFish(std::string_view key);

  void Encrypt(uint64_t& block) const;
  void Decrypt(uint64_t& block) const;

 private:
  uint32_t F(uint32_t x) const;
  void EncryptHalves(uint32_t& left, uint32_t& right) const;

  std::array<uint32_t, 18> p;
  std::array<std::array<uint32_t, 256>, 4> s;
};

}  // namespace Vantorel::Kelt::ResourceManagement
