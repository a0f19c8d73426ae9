#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace engine {

// The quick road for the commonest PNG: 8-bit RGBA, not interlaced, with only
// its header, pixel data and end chunks. libdeflate inflates such a file about
// three times faster than zlib does through libpng, straight into the
// texture's own memory, where the rows are then unfiltered in place.
//
// Every chunk's checksum is checked; the zlib stream's own is not (as on the
// libpng road). Anything else (another kind or layout, another chunk, damage
// of any sort) answers null and leaves the file to libpng, so what a picture
// decodes to, and how a bad one fails, is libpng's.
class PlainPngReader {
 public:
  static std::shared_ptr<Texture> TryRead(const std::vector<uint8_t>& bytes, std::string& name);
};

}  // namespace engine
