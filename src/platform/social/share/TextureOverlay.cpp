/*
 * Collects overlay blocks and pastes them over an opaque copy of the background, which itself
 * stays unchanged. Append wraps a texture or raw pixels in a block and returns the overlay, so
 * calls can be chained; nothing is checked or drawn until Make. Blocks deliver their rows from the
 * bottom while textures store them from the top, so rows are flipped on the way in and out.
 */
#include "platform/social/share/TextureOverlay.h"

#include <cmath>
#include <stdexcept>

#include "platform/social/share/OverlayDataPixels.h"
#include "platform/social/share/OverlayDataTexture.h"

namespace Vantorel::Social {

using engine::Color32;

std::vector<Color32> OverlayDataTexture::GetPixels32() const {
  std::vector<Color32> out;
  // Without a texture the result is empty, which Make accepts only for a block of zero area.
  if (!texture) return out;
  out.reserve(texture->pixels().size());
  for (int y = texture->height() - 1; y >= 0; --y)
    for (int x = 0; x < texture->width(); ++x) out.push_back(texture->GetPixel(x, y));
  return out;
}

TextureOverlay& TextureOverlay::Append(std::shared_ptr<const engine::Texture> texture, int anchorX, int anchorY,
                                       int sizeX, int sizeY, bool blend) {
  combines.push_back(std::make_shared<OverlayDataTexture>(std::move(texture), anchorX, anchorY, sizeX, sizeY, blend));
  return *this;
}

TextureOverlay& TextureOverlay::Append(std::vector<Color32> pixels, int anchorX, int anchorY, int sizeX, int sizeY,
                                       bool blend) {
  combines.push_back(std::make_shared<OverlayDataPixels>(std::move(pixels), anchorX, anchorY, sizeX, sizeY, blend));
  return *this;
}

std::shared_ptr<engine::Texture> TextureOverlay::Make() const {
  if (!background) throw std::invalid_argument("A picture is composed over no background.");
  const int width = background->width(), height = background->height();
  auto result = std::make_shared<engine::Texture>(width, height, background->name());
  // The result keeps no alpha.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Color32 c = background->GetPixel(x, y);
      c.a = 255;
      result->SetPixel(x, y, c);
    }
  for (const auto& block : combines) {
    const std::vector<Color32> src = block->GetPixels32();
    // Negative sizes are ruled out first, since the cast would turn them into huge values. Blocks
    // are not scaled, so a texture block must have exactly as many pixels as its size.
    if (block->sizeX < 0 || block->sizeY < 0 || src.size() != static_cast<size_t>(block->sizeX) * block->sizeY)
      throw std::invalid_argument("An overlay block's pixels do not fill its size.");
    for (int row = 0; row < block->sizeY; ++row)
      for (int col = 0; col < block->sizeX; ++col) {
        const int x = block->anchorX + col, yUp = block->anchorY + row;
        if (x < 0 || x >= width || yUp < 0 || yUp >= height) continue;
        // In a picture 100 high, a block anchored at 10 puts its row 0 into texture row 89.
        const int y = height - 1 - yUp;  // textures run from the top row
        const Color32 s = src[static_cast<size_t>(row) * block->sizeX + col];
        if (!block->blend) {
          result->SetPixel(x, y, Color32(s.r, s.g, s.b, 255));
          continue;
        }
        // Read from the result, not the background, so a blended block mixes with the blocks
        // pasted before it.
        const Color32 d = result->GetPixel(x, y);
        const float a = s.a / 255.0f;
        // Mixes one channel, using only the red slot of FromColor for the conversion: 200 over 100
        // at alpha 51 (0.2) comes to about 120.
        auto mix = [a](uint8_t sc, uint8_t dc) {
          return engine::Color32::FromColor({sc / 255.0f * a + dc / 255.0f * (1 - a), 0, 0, 0}).r;
        };
        result->SetPixel(x, y, Color32(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255));
      }
  }
  result->MarkChanged();
  return result;
}

}  // namespace Vantorel::Social
