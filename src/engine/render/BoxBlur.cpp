/*
 * Shrinks an image by averaging square blocks of pixels, then blurs the small image with repeated
 * box blurs and returns it at that reduced size. Each blur is one horizontal pass into tmp and one
 * vertical pass back into small, which gives a square box at the cost of two line passes.
 */
#include "engine/render/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One pass along rows (dx = 1) or columns, edges clamped.
void BlurLine(const std::vector<Color32>& in, std::vector<Color32>& out, int w, int h, int r,
              bool horizontal) {
  int lines = horizontal ? h : w;
  int len = horizontal ? w : h;
  auto at = [&](int line, int i) -> const Color32& {
    i = std::clamp(i, 0, len - 1);
    return horizontal ? in[static_cast<size_t>(line) * w + i] : in[static_cast<size_t>(i) * w + line];
  };
  int n = 2 * r + 1;
  for (int line = 0; line < lines; ++line) {
    int sr = 0, sg = 0, sb = 0, sa = 0;
    for (int k = -r; k <= r; ++k) {
      const Color32& c = at(line, k);
      sr += c.r; sg += c.g; sb += c.b; sa += c.a;
    }
    for (int i = 0; i < len; ++i) {
      Color32& o = horizontal ? out[static_cast<size_t>(line) * w + i]
                              : out[static_cast<size_t>(i) * w + line];
      o = {static_cast<uint8_t>(sr / n), static_cast<uint8_t>(sg / n), static_cast<uint8_t>(sb / n),
           static_cast<uint8_t>(sa / n)};
      // Slides the window by one instead of summing it anew: with r = 2, going from i = 0 to 1
      // adds index 3 and drops index -2, which at() clamps to 0. The sums stay at n = 5 samples.
      const Color32& add = at(line, i + r + 1);
      const Color32& sub = at(line, i - r);
      sr += add.r - sub.r; sg += add.g - sub.g; sb += add.b - sub.b; sa += add.a - sub.a;
    }
  }
}

}  // namespace

std::vector<Color32> BoxBlur::Apply(const std::vector<Color32>& pixels, int width, int height,
                                    float size, int iterations, int downsample, int& outWidth,
                                    int& outHeight) {
  int f = 1 << std::clamp(downsample, 0, 4);
  int w = std::max(1, width / f);
  int h = std::max(1, height / f);
  std::vector<Color32> small(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sr = 0, sg = 0, sb = 0, sa = 0, n = 0;
      for (int yy = y * f; yy < std::min(height, (y + 1) * f); ++yy) {
        for (int xx = x * f; xx < std::min(width, (x + 1) * f); ++xx) {
          const Color32& c = pixels[static_cast<size_t>(yy) * width + xx];
          sr += c.r; sg += c.g; sb += c.b; sa += c.a; ++n;
        }
      }
      // Only an image with no pixels gets here with n at 0; this avoids a division by zero.
      if (n == 0) n = 1;
      small[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(sr / n), static_cast<uint8_t>(sg / n),
                                               static_cast<uint8_t>(sb / n), static_cast<uint8_t>(sa / n)};
    }
  }
  std::vector<Color32> tmp(small.size());
  for (int i = 0; i < std::max(1, iterations); ++i) {
    // The radius shrinks with the image and grows by one each round: size 3 at f = 2 gives 2, then
    // 3.
    int r = static_cast<int>(std::floor(size / f + i + 0.5f));
    if (r <= 0) continue;
    BlurLine(small, tmp, w, h, r, true);
    BlurLine(tmp, small, w, h, r, false);
  }
  outWidth = w;
  outHeight = h;
  return small;
}

}  // namespace engine
