/*
 * Runs Euclid's algorithm on pairs and builds the multiples and the list versions on it; lists are
 * folded from the left, with 0 standing for no value yet.
 */
#include "foundation/util/helpers/MathUtils.h"

#include <algorithm>

namespace Lanternfall {

int MathUtils::GetGCD(int a, int b) {
  int larger = std::max(a, b);
  int smaller = std::min(a, b);
  if (smaller == 0) return larger;
  // -1 divides everything; INT_MIN % -1 would trap.
  int remainder = smaller == -1 ? 0 : larger % smaller;
  // For 12 and 18: 18 % 12 = 6, then 12 % 6 = 0, so the answer is 6.
  while (remainder > 0) {
    larger = smaller;
    smaller = remainder;
    remainder = larger % smaller;
  }
  return smaller;
}

int MathUtils::GetGCD(const std::vector<int>& numbers) {
  int value = 0;
  for (int n : numbers) value = value == 0 ? n : GetGCD(value, n);
  return value;
}

int MathUtils::GetLCM(int a, int b) {
  const int gcd = GetGCD(a, b);
  if (gcd == 0) return 0;
  // Multiplied as unsigned because signed overflow is undefined, while unsigned wraps.
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  // Negated as unsigned, since INT_MIN / -1 does not fit an int.
  if (gcd == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(product));
  return product / gcd;
}

int MathUtils::GetLCM(const std::vector<int>& numbers) {
  int value = 0;
  for (int n : numbers) value = value == 0 ? n : GetLCM(value, n);
  return value;
}

}  // namespace Lanternfall
