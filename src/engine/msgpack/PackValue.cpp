/*
 * Decodes one MessagePack value by recursive descent over a byte span and gives access to packed
 * arrays. Value reads a type byte and either builds a scalar, copies out a payload, or hands a
 * count to ArrayOf or MapOf, which call Value again one level deeper. The methods share a single
 * read position that only moves forward, so the order of reads is the order of the data. Bounds
 * are checked before the position moves, and failures leave as PackFormatError.
 */
#include "engine/msgpack/PackValue.h"

#include <bit>
#include <cstring>

namespace engine::msgpack {

std::span<const int32_t> PackValue::Ints() const {
  // kind() is the variant's index cast to Kind, so the numbers given to std::get depend on Kind
  // and Store listing their entries in the same order.
  if (kind() == Kind::Int32Array) return std::get<9>(value_);
  return {};
}

std::span<const float> PackValue::Floats() const {
  if (kind() == Kind::FloatArray) return std::get<10>(value_);
  return {};
}

size_t PackValue::Size() const {
  switch (kind()) {
    case Kind::Array: return std::get<7>(value_).size();
    case Kind::Int32Array: return std::get<9>(value_).size();
    case Kind::FloatArray: return std::get<10>(value_).size();
    default: return 0;
  }
}

namespace {

constexpr int kMaxDepth = 128;

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}

  PackValue Value(int depth) {
    // Limits the recursion, and so the stack used. The outermost value has depth 0; one at depth
    // 128 is still read, one at 129 throws.
    if (depth > kMaxDepth) throw PackFormatError("MessagePack nesting is deeper than 128");
    uint8_t t = Byte();
    if (t <= 0x7f) return PackValue::Int32(t);
    // The byte is its own value in two's complement: 0xff gives -1 and 0xe0 gives -32.
    if (t >= 0xe0) return PackValue::Int32(static_cast<int8_t>(t));
    // The low bits hold the count: 0x83 is a map of three pairs.
    if ((t & 0xf0) == 0x80) return MapOf(t & 0x0f, depth);
    if ((t & 0xf0) == 0x90) return ArrayOf(t & 0x0f, depth);
    if ((t & 0xe0) == 0xa0) return PackValue::String(Text(t & 0x1f));
    switch (t) {
      case 0xc0: return {};
      case 0xc2: return PackValue::Bool(false);
      case 0xc3: return PackValue::Bool(true);
      case 0xc4: return PackValue::FromBytes(Raw(Be(1)));
      case 0xc5: return PackValue::FromBytes(Raw(Be(2)));
      case 0xc6: return PackValue::FromBytes(Raw(Be(4)));
      // The length leaves out the extension's type byte, hence the + 1. The Nil returned still
      // fills its place in an enclosing array or map.
      case 0xc7: Skip(Be(1) + 1); return {};
      case 0xc8: Skip(Be(2) + 1); return {};
      case 0xc9: Skip(Be(4) + 1); return {};
      case 0xca: return PackValue::Float(std::bit_cast<float>(static_cast<uint32_t>(Be(4))));
      case 0xcb: return PackValue::Float(static_cast<float>(std::bit_cast<double>(Be(8))));
      case 0xcc: return PackValue::Int32(static_cast<int32_t>(Be(1)));
      case 0xcd: return PackValue::Int32(static_cast<int32_t>(Be(2)));
      case 0xce: return PackValue::Int32(static_cast<int32_t>(static_cast<uint32_t>(Be(4))));
      case 0xcf: return PackValue::Int64(static_cast<int64_t>(Be(8)));
      // Be does not extend the sign, so the narrow cast restores it: 0x80 is read as 128 and
      // becomes -128.
      case 0xd0: return PackValue::Int32(static_cast<int8_t>(Be(1)));
      case 0xd1: return PackValue::Int32(static_cast<int16_t>(Be(2)));
      case 0xd2: return PackValue::Int32(static_cast<int32_t>(static_cast<uint32_t>(Be(4))));
      case 0xd3: return PackValue::Int64(static_cast<int64_t>(Be(8)));
      // One type byte plus one data byte; the next four cases likewise add 1 to 2, 4, 8 and 16.
      case 0xd4: Skip(2); return {};
      case 0xd5: Skip(3); return {};
      case 0xd6: Skip(5); return {};
      case 0xd7: Skip(9); return {};
      case 0xd8: Skip(17); return {};
      case 0xd9: return PackValue::String(Text(Be(1)));
      case 0xda: return PackValue::String(Text(Be(2)));
      case 0xdb: return PackValue::String(Text(Be(4)));
      case 0xdc: return ArrayOf(Be(2), depth);
      case 0xdd: return ArrayOf(Be(4), depth);
      case 0xde: return MapOf(Be(2), depth);
      case 0xdf: return MapOf(Be(4), depth);
      default: throw PackFormatError("MessagePack type byte 0xc1 is never used");
    }
  }

 private:
  // Cannot underflow, because each method that advances pos_ calls Need first.
  size_t Left() const { return b_.size() - pos_; }
  void Need(uint64_t n) const {
    if (n > Left()) throw PackFormatError("MessagePack data ends inside a value");
  }
  uint8_t Byte() {
    Need(1);
    return b_[pos_++];
  }
  // Big-endian: the bytes 01 02 give 1 * 256 + 2 = 258. n is at most 8, the width of the result.
  uint64_t Be(int n) {
    Need(static_cast<uint64_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b_[pos_++];
    return v;
  }
  void Skip(uint64_t n) {
    Need(n);
    pos_ += static_cast<size_t>(n);
  }
  PackValue::Bytes Raw(uint64_t n) {
    Need(n);
    PackValue::Bytes out(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                         b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += static_cast<size_t>(n);
    return out;
  }
  std::string Text(uint64_t n) {
    Need(n);
    std::string out(reinterpret_cast<const char*>(b_.data() + pos_), static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return out;
  }

  // Every element takes at least one byte, so a count beyond what is left is refused
  // before anything is reserved.
  PackValue ArrayOf(uint64_t n, int depth) {
    Need(n);
    if (n == 0) return PackValue::Array({});
    // The first element picks the storage to try; Packed gets it passed in because its bytes are
    // already consumed.
    PackValue first = Value(depth + 1);
    if (first.IsInt32()) return Packed<int32_t>(n, std::move(first), depth);
    if (first.IsFloat()) return Packed<float>(n, std::move(first), depth);
    PackValue::Items items;
    items.reserve(static_cast<size_t>(n));
    items.push_back(std::move(first));
    for (uint64_t i = 1; i < n; ++i) items.push_back(Value(depth + 1));
    return PackValue::Array(std::move(items));
  }

  // Collects plain T values until an element of another kind appears. For 1, 2, "a" it packs 1 and
  // 2, then rebuilds them as values, adds "a" and returns an Array.
  template <class T>
  PackValue Packed(uint64_t n, PackValue first, int depth) {
    auto same = [](const PackValue& v) { return std::is_same_v<T, int32_t> ? v.IsInt32() : v.IsFloat(); };
    auto get = [](const PackValue& v) -> T {
      if constexpr (std::is_same_v<T, int32_t>) return v.AsInt32();
      else return v.AsFloat();
    };
    std::vector<T> packed;
    packed.reserve(static_cast<size_t>(n));
    packed.push_back(get(first));
    for (uint64_t i = 1; i < n; ++i) {
      PackValue v = Value(depth + 1);
      if (same(v)) {
        packed.push_back(get(v));
        continue;
      }
      // Mixed kinds: fall back to a plain array of values.
      PackValue::Items items;
      items.reserve(static_cast<size_t>(n));
      for (T x : packed) {
        if constexpr (std::is_same_v<T, int32_t>) items.push_back(PackValue::Int32(x));
        else items.push_back(PackValue::Float(x));
      }
      items.push_back(std::move(v));
      // Continues after v, which is already read, with no further kind checks.
      for (uint64_t j = i + 1; j < n; ++j) items.push_back(Value(depth + 1));
      return PackValue::Array(std::move(items));
    }
    if constexpr (std::is_same_v<T, int32_t>) return PackValue::IntArray(std::move(packed));
    else return PackValue::FloatArray(std::move(packed));
  }

  PackValue MapOf(uint64_t n, int depth) {
    // A pair takes at least two bytes, one for the key and one for the value. Counts come from at
    // most 32 bits, so doubling cannot overflow.
    Need(n * 2);
    PackValue::Members members;
    members.reserve(static_cast<size_t>(n));
    for (uint64_t i = 0; i < n; ++i) {
      PackValue key = Value(depth + 1);
      if (!key.IsString()) throw PackFormatError("MessagePack map key is not a string");
      PackValue value = Value(depth + 1);
      // Pairs stay in input order and a repeated key is kept as a further entry.
      members.emplace_back(key.AsString(), std::move(value));
    }
    return PackValue::Map(std::move(members));
  }

  std::span<const uint8_t> b_;
  size_t pos_ = 0;
};

}  // namespace

// Empty input throws, since even the type byte is missing.
PackValue ReadPackValue(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  return r.Value(0);
}

}  // namespace engine::msgpack
