#pragma once
#include <cstdint>

namespace engine {

// Moves on whenever a parent link anywhere changes or a rectangle's anchors or
// size delta do. A rectangle's size depends on nothing else, so one worked out
// at the current version is still right.
class LayoutVersion {
 public:
  static std::uint64_t current() { return value_; }
  static void Bump() { ++value_; }

 private:
  static inline std::uint64_t value_ = 1;
};

}  // namespace engine
