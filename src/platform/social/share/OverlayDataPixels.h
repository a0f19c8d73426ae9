/*
 * Holds an overlay block's pixels in memory, moved in from the vector passed by value. GetPixels32
 * returns a copy, so a caller may change its own freely.
 */
#pragma once
#include <utility>
#include <vector>

#include "platform/social/share/BaseOverlayData.h"

namespace Vantorel::Social {

// A block of given pixels.
class OverlayDataPixels : public BaseOverlayData {
 public:
  OverlayDataPixels(std::vector<engine::Color32> pixels, int anchorX, int anchorY, int sizeX, int sizeY, bool blend)
      : BaseOverlayData(anchorX, anchorY, sizeX, sizeY, blend), pixels(std::move(pixels)) {}
  std::vector<engine::Color32> GetPixels32() const override { return pixels; }

  std::vector<engine::Color32> pixels;
};

}  // namespace Vantorel::Social
