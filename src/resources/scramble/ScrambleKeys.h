#pragma once
// The scrambling values built into the game. The content builder includes this
// header too: content scrambled with other values cannot be read back.
#include <array>
#include <cstdint>
#include <string_view>

namespace Vantorel::Kelt::ResourceManagement {

struct XORKey {
  static constexpr std::array<uint8_t, 13> key = {0x4c, 0x61, 0x6e, 0x74, 0x33, 0x72, 0xa7,
                                                  0x46, 0x91, 0x1d, 0xe2, 0x5b, 0xc8};
};

struct ScrambleKeys {
  // OFFSET filler lengths in bytes for names starting with a to z.
  static constexpr std::array<int32_t, 26> CharactorOffset = {
      17, 5, 23, 11, 29, 3, 19, 7, 31, 13, 2, 27, 9, 21, 15, 25, 4, 18, 12, 30, 6, 22, 10, 28, 14, 8};
  // Raw resources are read with this password; empty means the all-zero XXTEA key.
  static constexpr std::string_view XXTEAPassword = "";
};

static_assert([] {
  for (int32_t length : ScrambleKeys::CharactorOffset)
    if (length < 0) return false;
  return true;
}(), "OFFSET lengths cannot be negative");

}  // namespace Vantorel::Kelt::ResourceManagement
