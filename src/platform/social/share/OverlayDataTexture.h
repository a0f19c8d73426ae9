#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/Texture.h"
#include "platform/social/share/BaseOverlayData.h"

namespace Vantorel::Social {

// A block of a picture's pixels.
class OverlayDataTexture : public BaseOverlayData {
 public:
  OverlayDataTexture(std::shared_ptr<const engine::Texture> texture, int anchorX, int anchorY, int sizeX, int sizeY,
                     bool blend)
      : BaseOverlayData(anchorX, anchorY, sizeX, sizeY, blend), texture(std::move(texture)) {}
  // The picture's pixels from its bottom row.
  std::vector<engine::Color32> GetPixels32() const override;

  std::shared_ptr<const engine::Texture> texture;
};

}  // namespace Vantorel::Social
