#pragma once

namespace CreaturePackModule {

// A mutable pair: offset pairs (int, int) and mesh regions (uint, uint).
template <class T1, class T2>
class Pair {
 public:
  Pair() = default;
  Pair(T1 first, T2 second) : first(first), second(second) {}
  T1 first{};
  T2 second{};
  friend bool operator==(const Pair&, const Pair&) = default;
};

}  // namespace CreaturePackModule
