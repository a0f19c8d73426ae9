#pragma once

namespace engine {

// Four floats: a shader vector property or a tangent.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  friend constexpr bool operator==(Vector4 a, Vector4 b) = default;
};

}  // namespace engine
