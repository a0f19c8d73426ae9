#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::msgpack {

// A decoded MessagePack value with the kinds the game's readers distinguish: every
// integer of up to 32 bits (signed or not) is an Int32 (an unsigned value above
// 2^31-1 wraps), 64-bit integers are Int64, both float widths are Float (64 bits
// rounded), nil and extension types are Nil.
//
// Arrays whose elements are all Int32 or all Float are kept packed (Int32Array,
// FloatArray); Items() is then empty and Ints()/Floats() hold the elements. Every
// other array is an Array of values. An empty array is an Array.
class PackValue {
 public:
  enum class Kind { Nil, Bool, Int32, Int64, Float, Bytes, String, Array, Map, Int32Array, FloatArray };
  using Items = std::vector<PackValue>;
  using Members = std::vector<std::pair<std::string, PackValue>>;
  using Bytes = std::vector<uint8_t>;

  PackValue() = default;
  static PackValue Bool(bool v) { return PackValue(Store(std::in_place_index<1>, v)); }
  static PackValue Int32(int32_t v) { return PackValue(Store(std::in_place_index<2>, v)); }
  static PackValue Int64(int64_t v) { return PackValue(Store(std::in_place_index<3>, v)); }
  static PackValue Float(float v) { return PackValue(Store(std::in_place_index<4>, v)); }
  static PackValue FromBytes(Bytes v) { return PackValue(Store(std::in_place_index<5>, std::move(v))); }
  static PackValue String(std::string v) { return PackValue(Store(std::in_place_index<6>, std::move(v))); }
  static PackValue Array(Items v) { return PackValue(Store(std::in_place_index<7>, std::move(v))); }
  static PackValue Map(Members v) { return PackValue(Store(std::in_place_index<8>, std::move(v))); }
  static PackValue IntArray(std::vector<int32_t> v) { return PackValue(Store(std::in_place_index<9>, std::move(v))); }
  static PackValue FloatArray(std::vector<float> v) { return PackValue(Store(std::in_place_index<10>, std::move(v))); }

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsNil() const { return kind() == Kind::Nil; }
  bool IsInt32() const { return kind() == Kind::Int32; }
  bool IsFloat() const { return kind() == Kind::Float; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsBytes() const { return kind() == Kind::Bytes; }
  // Any of the three array kinds.
  bool IsArrayLike() const {
    auto k = kind();
    return k == Kind::Array || k == Kind::Int32Array || k == Kind::FloatArray;
  }
  // An array whose every element is a Float (an empty array counts).
  bool IsFloatList() const { return kind() == Kind::FloatArray || IsEmptyArray(); }
  // An array whose every element is an Int32 (an empty array counts).
  bool IsIntList() const { return kind() == Kind::Int32Array || IsEmptyArray(); }
  bool IsEmptyArray() const { return kind() == Kind::Array && std::get<7>(value_).empty(); }

  bool AsBool() const { return std::get<1>(value_); }
  int32_t AsInt32() const { return std::get<2>(value_); }
  int64_t AsInt64() const { return std::get<3>(value_); }
  float AsFloat() const { return std::get<4>(value_); }
  const Bytes& AsBytes() const { return std::get<5>(value_); }
  const std::string& AsString() const { return std::get<6>(value_); }
  const Items& AsItems() const { return std::get<7>(value_); }
  Items& AsItems() { return std::get<7>(value_); }
  const Members& AsMembers() const { return std::get<8>(value_); }
  std::span<const int32_t> Ints() const;
  std::span<const float> Floats() const;
  // Element count of an array of any kind; 0 for every other kind.
  size_t Size() const;

 private:
  using Store = std::variant<std::monostate, bool, int32_t, int64_t, float, Bytes, std::string, Items, Members,
                             std::vector<int32_t>, std::vector<float>>;
  explicit PackValue(Store s) : value_(std::move(s)) {}
  Store value_;
};

class PackFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one MessagePack value from the start of the bytes. Throws PackFormatError
// when the bytes end inside a value, a map key is not a string, a declared length
// exceeds what is left, or nesting is deeper than 128. Bytes after the value are ignored.
PackValue ReadPackValue(std::span<const uint8_t> bytes);

}  // namespace engine::msgpack
