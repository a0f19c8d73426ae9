#include "engine/gfx/Texture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace engine {

namespace {

constexpr uintptr_t kHugePage = 2u << 20;

// A screen-sized picture spans a couple of thousand 4 KB pages, and the first
// touch of each one is a fault of its own: that cost as much as decoding the
// picture. Where the kernel offers huge pages on request, the whole 2 MB
// stretches inside the buffer are asked for as such, before anything touches
// them. Only a hint: the pixels are the same either way.
void PreferHugePages(void* data, size_t bytes) {
  if (bytes < 2 * kHugePage) return;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

std::vector<Color32> Texture::NewPixels(size_t count) {
  std::vector<Color32> pixels;
  pixels.reserve(count);
  PreferHugePages(pixels.data(), count * sizeof(Color32));
  pixels.resize(count);
  return pixels;
}

Texture::Texture(int width, int height, std::string name)
    : m_name(std::move(name)), m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0) {
  m_pixels = NewPixels(PixelCount());
}

Texture::Texture(int width, int height, std::string name, std::vector<Color32>&& pixels)
    : m_name(std::move(name)), m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0) {
  if (pixels.size() != PixelCount()) throw std::invalid_argument("a texture's pixels are not width x height");
  m_pixels = std::move(pixels);
}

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
