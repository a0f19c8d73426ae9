#pragma once
#include <cstdint>
#include <vector>

namespace Lanternfall {

// Greatest common divisors and least common multiples of non-negative ints.
class MathUtils {
 public:
  // A zero argument gives the other number; both zero give 0.
  static int GetGCD(int a, int b);
  // Leading zeros are skipped; an empty list gives 0.
  static int GetGCD(const std::vector<int>& numbers);
  // a * b / GCD in 32 bits (wrapping as the 32-bit product does); 0 when the GCD is 0.
  static int GetLCM(int a, int b);
  // A zero makes the running value 0, and the next number starts again.
  static int GetLCM(const std::vector<int>& numbers);

  template <class T, class Selector>
  static int GCD(const std::vector<T>& items, Selector selector) {
    return GetGCD(Select(items, selector));
  }
  template <class T, class Selector>
  static int LCM(const std::vector<T>& items, Selector selector) {
    return GetLCM(Select(items, selector));
  }
  template <class T, class Action>
  static void Apply(std::vector<T>& items, Action action) {
    for (T& item : items) action(item);
  }

 private:
  template <class T, class Selector>
  static std::vector<int> Select(const std::vector<T>& items, Selector selector) {
    std::vector<int> numbers;
    numbers.reserve(items.size());
    for (const T& item : items) numbers.push_back(selector(item));
    return numbers;
  }
};

}  // namespace Lanternfall
