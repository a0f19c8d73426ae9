#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"

namespace Vantorel::Social {

// Share pictures are 24-bit: a copy of a rendered picture keeps its colours
// and reads fully opaque.
class OpaquePicture {
 public:
  // The top-left width x height of source (outside it: transparent black, made opaque).
  static std::shared_ptr<engine::Texture> Of(const engine::Texture& source, int width, int height, std::string name);
};

}  // namespace Vantorel::Social
