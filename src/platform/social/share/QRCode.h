#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "platform/social/share/BitMatrix.h"

namespace Vantorel::Social {

// QR codes of share links as pixels. Pixel arrays run row by row from the
// bottom row, as the picture composer takes them.
class QRCode {
 public:
  // width x height opaque black and white pixels of a level-H code of the
  // UTF-8 text with a quiet zone of margin modules. A text too long for a
  // code is a std::invalid_argument.
  static std::vector<engine::Color32> Generate(const std::string& content, int width, int height, int margin);
  // The pixels resampled bilinearly to the target size.
  static std::vector<engine::Color32> Scale(const std::vector<engine::Color32>& pixels, int srcWidth, int srcHeight,
                                            int targetWidth, int targetHeight);
  // The set bits' enclosing rectangle with a cleared border of margin bits.
  static BitMatrix ResetMargin(const BitMatrix& matrix, int margin);

  // The code's modules without quiet zone, top row first.
  static BitMatrix Encode(const std::string& content);
};

}  // namespace Vantorel::Social
