#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace CreaturePackUtils {

// An immutable pair, used as (first, last) positions of a mesh in the triangle index list.
template <class T1, class T2>
class Tuple {
 public:
  Tuple() = default;
  Tuple(T1 item1, T2 item2) : item1(item1), item2(item2) {}
  const T1& Item1() const { return item1; }
  const T2& Item2() const { return item2; }

  std::string ToString() const { return "Tuple(" + Text(item1) + ", " + Text(item2) + ")"; }
  // (17 * 23 + hash(item1)) * 23 + hash(item2), wrapping in 32 bits.
  int32_t GetHashCode() const {
    uint32_t h = 17u * 23u + static_cast<uint32_t>(Hash(item1));
    h = h * 23u + static_cast<uint32_t>(Hash(item2));
    return static_cast<int32_t>(h);
  }
  template <class F>
  void Unpack(F&& action) const {
    action(item1, item2);
  }
  bool operator==(const Tuple& other) const { return item1 == other.item1 && item2 == other.item2; }

  T1 item1{};
  T2 item2{};

 private:
  template <class T>
  static std::string Text(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) return v;
    else return std::to_string(v);
  }
  // An integer hashes to itself, as the tool's runtime does.
  template <class T>
  static int32_t Hash(const T& v) {
    if constexpr (std::is_integral_v<T>) return static_cast<int32_t>(v);
    else return static_cast<int32_t>(std::hash<T>{}(v));
  }
};

}  // namespace CreaturePackUtils
