/*
 * Builds a new texture pixel by pixel from the source, which stays unchanged; only alpha is
 * overwritten, so half-transparent pixels keep their stored colours instead of being blended with
 * anything.
 */
#include "platform/social/share/OpaquePicture.h"

#include <utility>

namespace Vantorel::Social {

std::shared_ptr<engine::Texture> OpaquePicture::Of(const engine::Texture& source, int width, int height,
                                                   std::string name) {
  auto picture = std::make_shared<engine::Texture>(width, height, std::move(name));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      engine::Color32 c = source.GetPixel(x, y);
      c.a = 255;
      picture->SetPixel(x, y, c);
    }
  return picture;
}

}  // namespace Vantorel::Social
