#pragma once
#include <vector>

#include "engine/core/Color.h"

namespace Vantorel::Social {

// One block pasted over a picture: its lower-left corner in pixels from the
// picture's lower-left corner, its size, and whether it mixes by its alpha.
class BaseOverlayData {
 public:
  BaseOverlayData(int anchorX, int anchorY, int sizeX, int sizeY, bool blend)
      : anchorX(anchorX), anchorY(anchorY), sizeX(sizeX), sizeY(sizeY), blend(blend) {}
  virtual ~BaseOverlayData() = default;
  // sizeX x sizeY pixels, row by row from the bottom row.
  virtual std::vector<engine::Color32> GetPixels32() const = 0;

  int anchorX, anchorY, sizeX, sizeY;
  bool blend;
};

}  // namespace Vantorel::Social
