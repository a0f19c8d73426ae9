/*
 * Turns text into QR code pixels. Encode gets the modules from libqrencode as a bit matrix,
 * Generate paints them at a whole number of pixels per module on a white canvas, and Scale brings
 * that canvas to the exact size asked for. Matrices run from the top row and pixel arrays from the
 * bottom row, so Generate flips the rows. ResetMargin works on matrices alone and is not part of
 * that path.
 */
#include "platform/social/share/QRCode.h"

#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Vantorel::Social {

using engine::Color32;

// Version 0 lets the library pick the smallest symbol that holds the text.
BitMatrix QRCode::Encode(const std::string& content) {
  // Byte mode keeps the UTF-8 bytes as they are; level H as the share pictures use.
  QRcode* code = QRcode_encodeString8bit(content.c_str(), 0, QR_ECLEVEL_H);
  if (!code)
    throw std::invalid_argument(std::string("The text cannot be made a QR code: ") + std::strerror(errno));
  BitMatrix matrix(code->width, code->width);
  // Only the lowest bit of a module byte says black or white; the others describe its role and are
  // masked off.
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) matrix.Set(x, y, code->data[y * code->width + x] & 1);
  QRcode_free(code);
  return matrix;
}

std::vector<Color32> QRCode::Generate(const std::string& content, int width, int height, int margin) {
  if (width <= 0 || height <= 0 || margin < 0) throw std::invalid_argument("A QR code needs a positive size.");
  const BitMatrix symbol = Encode(content);
  const int n = symbol.width;
  // For a 25-module code at 256 x 256 with margin 1, cellX is 10, W is 270, f is 10 and left is
  // 10; Scale then brings 270 down to 256. The minimum of 1 keeps the canvas from vanishing at
  // small sizes.
  const int cellX = std::max(1, static_cast<int>(std::nearbyint(static_cast<double>(width) / n)));
  const int cellY = std::max(1, static_cast<int>(std::nearbyint(static_cast<double>(height) / n)));
  const int W = cellX * (n + 2 * margin), H = cellY * (n + 2 * margin);
  const int f = std::min(W / n, H / n);
  const int left = (W - n * f) / 2, top = (H - n * f) / 2;
  std::vector<Color32> pixels(static_cast<size_t>(W) * H, Color32(255, 255, 255, 255));
  for (int y = 0; y < n * f; ++y)
    for (int x = 0; x < n * f; ++x)
      if (symbol.Get(x / f, y / f)) {
        // Matrix row r is picture row H - 1 - r counted from the bottom.
        const int row = H - 1 - (top + y);
        pixels[static_cast<size_t>(row) * W + left + x] = Color32(0, 0, 0, 255);
      }
  return Scale(pixels, W, H, width, height);
}

std::vector<Color32> QRCode::Scale(const std::vector<Color32>& pixels, int srcWidth, int srcHeight, int targetWidth,
                                   int targetHeight) {
  if (srcWidth <= 0 || srcHeight <= 0 || pixels.size() != static_cast<size_t>(srcWidth) * srcHeight)
    throw std::invalid_argument("The pixels do not fill the source size.");
  if (targetWidth < 0 || targetHeight < 0) throw std::invalid_argument("A negative target size.");
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, srcWidth - 1);
    y = std::clamp(y, 0, srcHeight - 1);
    return pixels[static_cast<size_t>(y) * srcWidth + x];
  };
  std::vector<Color32> out(static_cast<size_t>(targetWidth) * targetHeight);
  for (int y = 0; y < targetHeight; ++y)
    for (int x = 0; x < targetWidth; ++x) {
      // Texel centres lie at half steps; the edges repeat.
      const float u = static_cast<float>(x) / targetWidth * srcWidth - 0.5f;
      const float v = static_cast<float>(y) / targetHeight * srcHeight - 0.5f;
      // The floor matters below zero: widening 2 pixels to 4 gives u = -0.5 at x = 0, so x0 is -1
      // and fx 0.5. A plain cast would give x0 = 0 and a negative weight.
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float fx = u - x0, fy = v - y0;
      const Color32 c00 = at(x0, y0), c10 = at(x0 + 1, y0), c01 = at(x0, y0 + 1), c11 = at(x0 + 1, y0 + 1);
      auto mix = [&](uint8_t Color32::*channel) {
        const float bottom = c00.*channel + (c10.*channel - c00.*channel) * fx;
        const float upper = c01.*channel + (c11.*channel - c01.*channel) * fx;
        return static_cast<uint8_t>(std::nearbyint(std::clamp(bottom + (upper - bottom) * fy, 0.0f, 255.0f)));
      };
      out[static_cast<size_t>(y) * targetWidth + x] =
          Color32(mix(&Color32::r), mix(&Color32::g), mix(&Color32::b), mix(&Color32::a));
    }
  return out;
}

BitMatrix QRCode::ResetMargin(const BitMatrix& matrix, int margin) {
  // The bounds start inside out, so the first set bit fixes all four, and right stays -1 if there
  // is none.
  int left = matrix.width, top = matrix.height, right = -1, bottom = -1;
  for (int y = 0; y < matrix.height; ++y)
    for (int x = 0; x < matrix.width; ++x)
      if (matrix.Get(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // No set bit: nothing to enclose but the border.
  const int w = right < 0 ? 0 : right - left + 1, h = bottom < 0 ? 0 : bottom - top + 1;
  BitMatrix result(w + 2 * margin, h + 2 * margin);
  // With set bits in columns 3 to 5 and margin 1, the result is 5 wide and its column 1 reads
  // source column 3.
  for (int i = margin; i < w + margin; ++i)
    for (int k = 0; k < h; ++k) result.Set(i, margin + k, matrix.Get(i + left - margin, top + k));
  return result;
}

}  // namespace Vantorel::Social
