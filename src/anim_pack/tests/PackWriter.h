#pragma once
// Packs written by msgpack-cxx's packer, the outside oracle of our reader.
#include <msgpack.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace animpack_test {

using Packer = msgpack::packer<msgpack::sbuffer>;
using Slot = std::function<void(Packer&)>;

// msgpack-cxx packs a float with an integral value as an integer; a pack file holds
// float 32 there, so the float encodings are written by hand (pack_bin_body appends raw bytes).
inline void PackF32(Packer& p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  char b[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
               static_cast<char>(bits >> 8), static_cast<char>(bits)};
  p.pack_bin_body(b, 5);
}
inline void PackF64(Packer& p, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  char b[9];
  b[0] = static_cast<char>(0xcb);
  for (int i = 0; i < 8; ++i) b[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
  p.pack_bin_body(b, 9);
}
inline Slot F(float v) { return [v](Packer& p) { PackF32(p, v); }; }
inline Slot D(double v) { return [v](Packer& p) { PackF64(p, v); }; }
inline Slot I(int v) { return [v](Packer& p) { p.pack_int(v); }; }
inline Slot S(std::string v) { return [v](Packer& p) { p.pack(v); }; }
inline Slot Nil() { return [](Packer& p) { p.pack_nil(); }; }
inline Slot Floats(std::vector<float> v) {
  return [v](Packer& p) {
    p.pack_array(static_cast<uint32_t>(v.size()));
    for (float x : v) PackF32(p, x);
  };
}
inline Slot Ints(std::vector<int> v) {
  return [v](Packer& p) {
    p.pack_array(static_cast<uint32_t>(v.size()));
    for (int x : v) p.pack_int(x);
  };
}
inline Slot Bin(std::vector<uint8_t> v) {
  return [v](Packer& p) {
    p.pack_bin(static_cast<uint32_t>(v.size()));
    p.pack_bin_body(reinterpret_cast<const char*>(v.data()), static_cast<uint32_t>(v.size()));
  };
}
inline Slot Empty() { return [](Packer& p) { p.pack_array(0); }; }

inline std::vector<uint8_t> Bytes(const msgpack::sbuffer& b) {
  return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

struct SampleSlots {
  Slot time, points, uvs = Empty(), colors = Empty();
};

// A pack: a mesh of points and triangles and clips of samples, laid out slot by slot.
struct PackWriter {
  std::string tag;  // "" or a compression tag
  std::vector<int> indices{0, 1, 2};
  std::vector<float> points{0, 0, 1, 0, 0, 1};
  std::vector<float> uvs{0, 0, 1, 0, 0, 1};
  std::array<float, 4> deform{-1, -2, 1, 2};
  struct Clip {
    std::string name;
    std::vector<SampleSlots> samples;
  };
  std::vector<Clip> clips;
  // Overrides, for damaged packs.
  std::optional<Slot> pairsOverride, indicesOverride, pointsOverride;

  int pointCount() const { return static_cast<int>(points.size() / 2); }

  std::vector<uint8_t> Build() const {
    std::vector<Slot> tail;
    std::vector<int> pairs;
    int slot = 5;
    for (const auto& c : clips) {
      int first = slot;
      tail.push_back(S(c.name));
      ++slot;
      for (const auto& s : c.samples) {
        tail.insert(tail.end(), {s.time, s.points, s.uvs, s.colors});
        slot += 4;
      }
      pairs.push_back(first);
      pairs.push_back(slot);
    }
    if (!tag.empty()) {
      pairs.push_back(slot);
      pairs.push_back(0);
      tail.push_back(Floats({deform.begin(), deform.end()}));
    }
    msgpack::sbuffer buf;
    Packer p(buf);
    p.pack_array(static_cast<uint32_t>(5 + tail.size()));
    std::vector<std::string> header{"version"};
    if (!tag.empty()) header.push_back(tag);
    for (size_t i = 0; i < clips.size(); ++i) header.push_back("animation");
    p.pack(header);
    (pairsOverride ? *pairsOverride : Ints(pairs))(p);
    (indicesOverride ? *indicesOverride : Ints(indices))(p);
    (pointsOverride ? *pointsOverride : Floats(points))(p);
    Floats(uvs)(p);
    for (const auto& s : tail) s(p);
    return Bytes(buf);
  }
};

// Uncompressed points of a sample: every point moved by d.
inline Slot MovedPoints(const PackWriter& w, float d) {
  std::vector<float> v = w.points;
  for (float& x : v) x += d;
  return Floats(v);
}

}  // namespace animpack_test
