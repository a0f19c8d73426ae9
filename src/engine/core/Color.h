#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A colour of four channels from 0 to 1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  friend constexpr bool operator==(Color x, Color y) = default;
};

// A colour of four bytes.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
  friend constexpr bool operator==(Color32 x, Color32 y) = default;

  // Each channel clamped to 0..1, scaled to 255 and rounded to the nearest
  // byte, halves to even.
  static Color32 FromColor(Color c) {
    auto byte = [](float v) {
      if (!(v > 0.0f)) return uint8_t{0};  // also not-a-number
      return static_cast<uint8_t>(std::nearbyint(std::min(v, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

}  // namespace engine
