#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/Texture.h"
#include "platform/social/share/BaseOverlayData.h"

namespace Vantorel::Social {

// Pastes blocks (a QR code, say) over a copy of a picture.
class TextureOverlay {
 public:
  explicit TextureOverlay(std::shared_ptr<const engine::Texture> background) : background(std::move(background)) {}

  TextureOverlay& Append(std::shared_ptr<const engine::Texture> texture, int anchorX, int anchorY, int sizeX,
                         int sizeY, bool blend);
  TextureOverlay& Append(std::vector<engine::Color32> pixels, int anchorX, int anchorY, int sizeX, int sizeY,
                         bool blend);
  // A new opaque picture of the background's size with the blocks pasted in
  // the order appended. Parts of a block outside the picture are left out; a
  // block whose pixels do not fill its size is a std::invalid_argument.
  std::shared_ptr<engine::Texture> Make() const;

  std::shared_ptr<const engine::Texture> background;
  std::vector<std::shared_ptr<BaseOverlayData>> combines;
};

}  // namespace Vantorel::Social
