#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gfx/Texture.h"
#include "engine/ui/text/TextAnchor.h"

struct _TTF_Font;

namespace engine {

// Vertical metrics of one face at one pixel size, y upwards from the baseline.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;  // below the baseline, so 0 or negative
  int lineSkip = 0;
};

// One glyph of one face at one size: its advance and, once rasterised, its
// place on a glyph page. The bitmap's left edge lies at the pen position plus
// offsetX and its top at the baseline plus the face's ascent.
struct GlyphInfo {
  int advance = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool rasterised = false;
  int page = -1;  // -1: nothing to draw (a space, or no face)
  int x = 0, y = 0, width = 0, height = 0;  // on the page, rows from the top
  int offsetX = 0;
};

// The fonts of the labels, read with SDL2_ttf from the DejaVu faces, and the
// glyph pages (white RGBA textures, coverage in alpha) their meshes sample.
// A family names the files: "DejaVuSans" is DejaVuSans.ttf with -Bold,
// -Oblique (or -Italic) and -BoldOblique (or -BoldItalic) beside it; a missing
// style file falls back to the regular one with a synthetic style, a missing
// face to fixed metrics (logged once) and no bitmaps, so text still lays out.
// Main thread only.
class FontLibrary {
 public:
  static FontLibrary& Instance();
  static constexpr const char* kDefaultFamily = "DejaVuSans";

  // The folder of the font files; /usr/share/fonts/truetype/dejavu by default.
  void SetFontFolder(std::string folder);
  const std::string& fontFolder() const { return folder_; }

  FontMetrics Metrics(const std::string& family, FontStyle style, int size);
  // Measured, not rasterised.
  const GlyphInfo& Glyph(const std::string& family, FontStyle style, int size, char32_t codePoint);
  // Measured and rasterised onto a page.
  const GlyphInfo& RasterisedGlyph(const std::string& family, FontStyle style, int size, char32_t codePoint);
  int Kerning(const std::string& family, FontStyle style, int size, char32_t left, char32_t right);
  // The page a rasterised glyph lies on.
  std::shared_ptr<Texture> Page(const std::string& family, FontStyle style, int size, int page);

  ~FontLibrary();

 private:
  FontLibrary();
  struct Face {
    _TTF_Font* font = nullptr;
    FontMetrics metrics;
    std::map<char32_t, GlyphInfo> glyphs;
    std::vector<std::shared_ptr<Texture>> pages;
    int cursorX = 0, cursorY = 0, rowHeight = 0;
    std::string name;
  };
  using Key = std::tuple<std::string, int, int>;
  Face& FaceOf(const std::string& family, FontStyle style, int size);
  void Rasterise(Face& face, char32_t codePoint, GlyphInfo& glyph);

  std::string folder_;
  bool ttfReady_ = false;
  std::map<Key, Face> faces_;
  std::map<std::string, bool> reportedMissing_;
};

}  // namespace engine
