#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// Pixels of a picture held by the CPU: RGBA8, rows top to bottom. Scene objects and the UI
// only hold textures; the renderer uploads them. No SDL here.
class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, std::string name = {});
  // Takes pixels a decoder made (see NewPixels); there must be width x height of them.
  Texture(int width, int height, std::string name, std::vector<Color32>&& pixels);
  // A render texture is a texture too, so sprites and images can show one.
  virtual ~Texture() = default;
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;

  const std::string& name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }
  int width() const { return m_width; }
  int height() const { return m_height; }
  // A texture made without its pixels gets them, clear, on first use.
  const std::vector<Color32>& pixels() const { return EnsurePixels(); }
  std::vector<Color32>& pixels() { return EnsurePixels(); }
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  // Bumped on every change of the pixels, so a renderer knows when to upload again.
  uint64_t version() const { return m_version; }
  void MarkChanged() { ++m_version; }

  // A clear pixel store of count pixels, laid out as a texture's are (huge
  // pages for a large one).
  static std::vector<Color32> NewPixels(size_t count);

  // The plain white 1x1 texture drawn where none is given or a picture failed to decode.
  static const std::shared_ptr<Texture>& white();

 protected:
  // For pictures kept on the drawing side (render textures): the CPU pixels
  // wait until something reads or writes them, since a screen-sized buffer
  // nothing uses costs a lot to clear.
  struct NoPixelsYet {};
  Texture(int width, int height, std::string name, NoPixelsYet);

 private:
  std::vector<Color32>& EnsurePixels() const {
    if (m_pixels.size() != PixelCount()) m_pixels.resize(PixelCount());
    return m_pixels;
  }
  size_t PixelCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }

  std::string m_name;
  int m_width = 0;
  int m_height = 0;
  mutable std::vector<Color32> m_pixels;
  uint64_t m_version = 0;
};

}  // namespace engine
