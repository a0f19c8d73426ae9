#include "engine/gfx/Texture.h"

namespace engine {

Texture::Texture(int width, int height, std::string name)
    : m_name(std::move(name)),
      m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) {}

Texture::Texture(int width, int height, std::string name, NoPixelsYet)
    : m_name(std::move(name)), m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0) {}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  if (m_pixels.size() != PixelCount()) return {};
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  EnsurePixels()[static_cast<size_t>(y) * m_width + x] = c;
  ++m_version;
}

const std::shared_ptr<Texture>& Texture::white() {
  static const std::shared_ptr<Texture> t = [] {
    auto w = std::make_shared<Texture>(1, 1, "white");
    w->SetPixel(0, 0, Color32{255, 255, 255, 255});
    return w;
  }();
  return t;
}

}  // namespace engine
