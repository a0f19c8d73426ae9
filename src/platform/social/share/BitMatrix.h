#pragma once
#include <vector>

namespace Vantorel::Social {

// A width x height grid of bits, row by row from the top row.
struct BitMatrix {
  int width = 0;
  int height = 0;
  std::vector<bool> bits;

  BitMatrix() = default;
  BitMatrix(int w, int h) : width(w), height(h), bits(static_cast<size_t>(w) * h, false) {}
  bool Get(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }
  void Set(int x, int y, bool value = true) { bits[static_cast<size_t>(y) * width + x] = value; }
};

}  // namespace Vantorel::Social
