#pragma once
#include <cmath>

namespace Framework {

// Float equality up to a relative tolerance, for placements the render image
// copies every frame: a copied value is never written again for rounding alone.
inline bool Approximately(float a, float b) {
  return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}

}  // namespace Framework
