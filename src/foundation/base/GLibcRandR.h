#pragma once
#include <cstdint>

#include "foundation/base/IRandom.h"

namespace Kestrix::BaseGame {

// The GNU C library's rand_r, so the server replaying the same actions from the
// same seed draws the same numbers. Not locked: only the action runner uses it.
class GLibcRandR : public IRandom {
 public:
  // Seed 0 seeds from the local clock in milliseconds since 0001-01-01.
  explicit GLibcRandR(std::int64_t seed);

  // Keeps the low 32 bits.
  void SetSeed(std::int64_t seed) override;
  void Reset();
  // 0 to 2147483647.
  int Next() override;
  // Remainder of Next() by max (truncating); max 0 gives Next() itself.
  int Next(int max) override;
  // min to max - 1; throws std::invalid_argument when max is not greater than min.
  int Next(int min, int max) override;
  void Rescue(std::int64_t state) override;
  // 0 to 4294967295.
  std::int64_t GetState() override;

 private:
  std::uint32_t seed = 0;
  std::uint32_t assitant = 0;
};

}  // namespace Kestrix::BaseGame
