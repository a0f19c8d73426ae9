#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace engine {

// Pictures in and out of files through SDL2_image.
class TextureLoader {
 public:
  // Bytes of a PNG (or another picture SDL2_image reads) into a texture. Bytes that do
  // not decode log an error and give a plain white 1x1 texture with the name,
  // so the picture draws white instead of failing.
  static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, std::string name);
  // The same, but bytes that do not decode give null and the reason in error.
  static std::shared_ptr<Texture> TryDecode(const std::vector<uint8_t>& bytes, std::string name,
                                            std::string& error);
  // The texture as PNG bytes; empty, with an error logged, when it cannot be encoded.
  static std::vector<uint8_t> EncodePng(const Texture& texture);
  // False, with an error logged, when the file cannot be written.
  static bool SavePng(const Texture& texture, const std::string& path);
};

}  // namespace engine
