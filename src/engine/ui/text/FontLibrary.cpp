/*
 * Opens fonts on demand and keeps one cached face for each family, style and size, with its own
 * measured glyphs and glyph pages. Every query goes through FaceOf, which opens the face on first
 * use or gives it fixed metrics. Measuring and drawing are separate: Glyph only measures, while
 * RasterisedGlyph also copies the bitmap to a page, whose index Page then resolves. Glyph
 * references point into maps, so they survive later insertions but not SetFontFolder.
 */
#include "engine/ui/text/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/device/Log.h"

namespace engine {

namespace {

constexpr int kPageSize = 512;
constexpr int kPadding = 1;

bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
bool IsItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }

// Suffixes are tried in this order and the first file that opens wins.
std::vector<std::string> StyleSuffixes(FontStyle style) {
  switch (style) {
    case FontStyle::Bold: return {"-Bold"};
    case FontStyle::Italic: return {"-Oblique", "-Italic"};
    case FontStyle::BoldAndItalic: return {"-BoldOblique", "-BoldItalic"};
    default: return {""};
  }
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

// A library that is already running is used as it is. If it cannot start, no font is opened and
// each face falls back to fixed metrics.
FontLibrary::FontLibrary() : folder_("/usr/share/fonts/truetype/dejavu") {
  // TTF_Init needs no display.
  ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("The font library could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  for (auto& [key, face] : faces_) {
    // This object is static and may outlive the font library's shutdown, after which closing a
    // font is no longer allowed.
    if (face.font && TTF_WasInit()) TTF_CloseFont(face.font);
  }
}

// Changing the folder closes every face and forgets which families were reported, so a family
// missing from the new folder is logged again. Pages still held through a shared pointer stay
// alive.
void FontLibrary::SetFontFolder(std::string folder) {
  if (folder == folder_) return;
  for (auto& [key, face] : faces_) {
    if (face.font) TTF_CloseFont(face.font);
  }
  faces_.clear();
  reportedMissing_.clear();
  folder_ = std::move(folder);
}

FontLibrary::Face& FontLibrary::FaceOf(const std::string& family, FontStyle style, int size) {
  // Clamping comes before the key is made, so sizes 0 and 1 share one face.
  size = std::clamp(size, 1, 1000);
  Key key{family, static_cast<int>(style), size};
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  // The entry is stored before any file is tried, so a missing font costs one search per key and
  // not one per call.
  Face& face = faces_[key];
  face.name = family + "/" + std::to_string(static_cast<int>(style)) + "/" + std::to_string(size);
  if (ttfReady_) {
    namespace fs = std::filesystem;
    for (const std::string& suffix : StyleSuffixes(style)) {
      fs::path p = fs::path(folder_) / (family + suffix + ".ttf");
      if (fs::exists(p)) face.font = TTF_OpenFont(p.c_str(), size);
      if (face.font) break;
    }
    if (!face.font) {
      fs::path p = fs::path(folder_) / (family + ".ttf");
      if (fs::exists(p)) face.font = TTF_OpenFont(p.c_str(), size);
      if (face.font) {
        // Only the regular file gets a synthetic style; a real bold or italic file already has the
        // shape.
        int s = (IsBold(style) ? TTF_STYLE_BOLD : 0) | (IsItalic(style) ? TTF_STYLE_ITALIC : 0);
        TTF_SetFontStyle(face.font, s);
      }
    }
  }
  if (face.font) {
    face.metrics = {TTF_FontAscent(face.font), TTF_FontDescent(face.font), TTF_FontLineSkip(face.font)};
  } else {
    // Reported per family, so the other sizes and styles of a missing family add no more log
    // lines.
    if (!reportedMissing_[family]) {
      reportedMissing_[family] = true;
      Log::Error("The font '" + family + "' was not found in " + folder_ + "; text is measured with fixed metrics.");
    }
    // Fixed proportions of the size: at 20 the ascent is 19, the descent -5 and the line skip 23.
    face.metrics = {static_cast<int>(std::lround(size * 0.93)), -static_cast<int>(std::lround(size * 0.24)),
                    static_cast<int>(std::lround(size * 1.17))};
  }
  return face;
}

FontMetrics FontLibrary::Metrics(const std::string& family, FontStyle style, int size) {
  return FaceOf(family, style, size).metrics;
}

const GlyphInfo& FontLibrary::Glyph(const std::string& family, FontStyle style, int size, char32_t cp) {
  Face& face = FaceOf(family, style, size);
  auto it = face.glyphs.find(cp);
  if (it != face.glyphs.end()) return it->second;
  GlyphInfo g;
  if (face.font) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // When the font cannot measure the character, the glyph is cached with zero advance and zero
    // bounds.
    if (TTF_GlyphMetrics32(face.font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) {
      g.minX = minx, g.maxX = maxx, g.minY = miny, g.maxY = maxy, g.advance = advance;
    }
  } else {
    // The size here is the caller's own value, so it is clamped again to agree with the face. A
    // size of 20 gives an advance of 12.
    g.advance = static_cast<int>(std::lround(std::clamp(size, 1, 1000) * 0.6));
  }
  return face.glyphs.emplace(cp, g).first->second;
}

int FontLibrary::Kerning(const std::string& family, FontStyle style, int size, char32_t left, char32_t right) {
  Face& face = FaceOf(family, style, size);
  if (!face.font) return 0;
  return TTF_GetFontKerningSizeGlyphs32(face.font, static_cast<Uint32>(left), static_cast<Uint32>(right));
}

const GlyphInfo& FontLibrary::RasterisedGlyph(const std::string& family, FontStyle style, int size, char32_t cp) {
  // Called for its effect: it stores the measured glyph, so the lookup below finds that entry and
  // does not create an empty one.
  Glyph(family, style, size, cp);
  Face& face = FaceOf(family, style, size);
  GlyphInfo& g = face.glyphs[cp];
  if (!g.rasterised) {
    // Set before drawing, so a blank or failed glyph is not tried again; its page stays -1.
    g.rasterised = true;
    Rasterise(face, cp, g);
  }
  return g;
}

// Packs bitmaps in rows from left to right, with one pixel of padding. On a fresh page a 10 by 20
// bitmap lands at (1, 1), moves the cursor to x 12 and makes the row 21 high, so the next row
// starts at y 22.
void FontLibrary::Rasterise(Face& face, char32_t cp, GlyphInfo& g) {
  if (!face.font || cp == U' ' || cp == U'\t' || cp == 0x3000 || cp < 0x20) return;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(face.font, static_cast<Uint32>(cp), white);
  if (!surface) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return;
  const int w = argb->w, h = argb->h;
  if (w > 0 && h > 0) {
    // A new page grows for a big glyph: a bitmap of 600 by 700 gets a page with sides of 702.
    const int pageSize = std::max(kPageSize, std::max(w, h) + 2 * kPadding);
    if (face.pages.empty() || face.cursorX + w + kPadding > face.pages.back()->width()) {
      face.cursorX = kPadding;
      face.cursorY += face.rowHeight;
      face.rowHeight = 0;
    }
    if (face.pages.empty() || face.cursorY + h + kPadding > face.pages.back()->height()) {
      face.pages.push_back(std::make_shared<Texture>(pageSize, pageSize,
                                                     "glyphs:" + face.name + "#" + std::to_string(face.pages.size())));
      auto& pixels = face.pages.back()->pixels();
      // Clear pixels are white too, so filtering at a glyph's edge changes only the coverage and
      // does not darken the colour.
      std::fill(pixels.begin(), pixels.end(), Color32(255, 255, 255, 0));
      face.cursorX = kPadding;
      face.cursorY = kPadding;
      face.rowHeight = 0;
    }
    Texture& page = *face.pages.back();
    SDL_LockSurface(argb);
    for (int row = 0; row < h; ++row) {
      // Rows are stepped by the surface's pitch, which may be larger than the width times four.
      const auto* src = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
      for (int col = 0; col < w; ++col) {
        page.SetPixel(face.cursorX + col, face.cursorY + row, Color32(255, 255, 255, static_cast<uint8_t>(src[col] >> 24)));
      }
    }
    SDL_UnlockSurface(argb);
    page.MarkChanged();
    g.page = static_cast<int>(face.pages.size()) - 1;
    g.x = face.cursorX;
    g.y = face.cursorY;
    g.width = w;
    g.height = h;
    // A glyph reaching left of the pen moves its bitmap left by that much: minX -2 gives -2, while
    // minX 3 gives 0.
    g.offsetX = std::min(0, g.minX);
    face.cursorX += w + kPadding;
    face.rowHeight = std::max(face.rowHeight, h + kPadding);
  }
  SDL_FreeSurface(argb);
}

// Returns null for an index out of range, including the -1 of a glyph with nothing to draw.
std::shared_ptr<Texture> FontLibrary::Page(const std::string& family, FontStyle style, int size, int page) {
  Face& face = FaceOf(family, style, size);
  if (page < 0 || page >= static_cast<int>(face.pages.size())) return nullptr;
  return face.pages[page];
}

}  // namespace engine
