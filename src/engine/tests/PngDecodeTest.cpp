// Pictures are decoded straight into textures with libpng. The oracle is the
// SDL_image surface path they used to take (converted to RGBA), over PNGs that
// libpng's own writer makes in every colour type, depth and layout.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/TextureLoader.h"

namespace engine {
namespace {

struct PngKind {
  const char* name;
  int colour;
  int depth;
  bool interlaced;
  bool transparentEntry;  // a tRNS chunk
};

void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

int Channels(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // palette
  }
}

// How libpng's writer lays the file out; by default as it chooses.
struct PngLayout {
  int filters = -1;             // PNG_FILTER_* for every row
  size_t idatBytes = 0;         // the pixel data cut into chunks of this size
  bool text = false;            // a tEXt chunk before the pixel data
  bool uneven = false;          // samples that do not grow evenly, so every predictor is right somewhere
};

// A w x h picture whose samples vary with x and y, written by libpng.
std::vector<uint8_t> WritePng(const PngKind& kind, int w, int h, const PngLayout& layout = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  if (layout.filters >= 0) png_set_filter(png, 0, layout.filters);
  if (layout.idatBytes) png_set_compression_buffer_size(png, layout.idatBytes);
  if (layout.text) {
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("made by the test");
    png_set_text(png, info, &text, 1);
  }
  png_set_IHDR(png, info, w, h, kind.depth, kind.colour, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> palette(1u << kind.depth);
    for (size_t i = 0; i < palette.size(); ++i)
      palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 5)};
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (kind.transparentEntry) {
      png_byte alpha[2] = {0, 128};
      png_set_tRNS(png, info, alpha, 2, nullptr);
    }
  } else if (kind.transparentEntry) {
    png_color_16 key{};
    key.red = key.green = key.blue = key.gray = 3;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = Channels(kind.colour);
  const size_t rowBytes = (static_cast<size_t>(w) * channels * kind.depth + 7) / 8;
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
  const int maxSample = (1 << kind.depth) - 1;
  for (int y = 0; y < h; ++y) {
    for (size_t i = 0; i < static_cast<size_t>(w) * channels; ++i) {
      const size_t bend = layout.uneven ? (i * i * static_cast<size_t>(y) + i / 3 * 29) % 61 : 0;
      const int sample = static_cast<int>((i * 7 + y * 13 + bend) % (maxSample + 1));
      if (kind.depth == 16) {
        rows[y][i * 2] = static_cast<png_byte>(sample >> 8);
        rows[y][i * 2 + 1] = static_cast<png_byte>(sample & 0xFF);
      } else if (kind.depth == 8) {
        rows[y][i] = static_cast<png_byte>(sample);
      } else {
        const size_t bit = i * kind.depth;
        rows[y][bit / 8] |= static_cast<png_byte>(sample << (8 - kind.depth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The picture as the SDL surface path gave it, row by row in RGBA.
std::vector<Color32> ThroughSdl(const std::vector<uint8_t>& bytes, int& w, int& h) {
  SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!decoded) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return {};
  w = rgba->w;
  h = rgba->h;
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * w], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(w) * 4);
  SDL_FreeSurface(rgba);
  return pixels;
}

TEST(PngDecodeTest, EveryKindOfPngGivesThePixelsOfTheSurfacePath) {
  const PngKind kinds[] = {
      {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgb 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false, false},
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
      {"palette 2 with transparent entries", PNG_COLOR_TYPE_PALETTE, 2, false, true},
      {"rgba 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
      {"palette 4 interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, false},
  };
  for (const PngKind& kind : kinds) {
    // Odd sizes: rows that end inside a byte and interlace passes that are short.
    const std::vector<uint8_t> bytes = WritePng(kind, 13, 7);
    ASSERT_FALSE(bytes.empty()) << kind.name;
    int w = 0, h = 0;
    const std::vector<Color32> expected = ThroughSdl(bytes, w, h);
    ASSERT_FALSE(expected.empty()) << kind.name << ": " << IMG_GetError();
    std::string error;
    auto texture = TextureLoader::TryDecode(bytes, kind.name, error);
    ASSERT_TRUE(texture) << kind.name << ": " << error;
    EXPECT_EQ(texture->name(), kind.name);
    ASSERT_EQ(texture->width(), w) << kind.name;
    ASSERT_EQ(texture->height(), h) << kind.name;
    size_t differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const Color32 a = texture->pixels()[i], b = expected[i];
      if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differing;
    }
    EXPECT_EQ(differing, 0u) << kind.name;
  }
}

// 8-bit RGBA files take a quicker road than libpng's; every way of filtering
// the rows and of cutting the data into chunks gives the same pixels, and a
// file with more in it than that road reads goes the usual way.
TEST(PngDecodeTest, RgbaFilesGiveThePixelsOfTheSurfacePathHoweverTheyAreLaidOut) {
  const struct {
    const char* name;
    PngLayout layout;
  } cases[] = {
      {"rows unfiltered", {PNG_FILTER_NONE, 0, false, true}},
      {"rows filtered by the pixel to the left", {PNG_FILTER_SUB, 0, false, true}},
      {"rows filtered by the row above", {PNG_FILTER_UP, 0, false, true}},
      {"rows filtered by the average", {PNG_FILTER_AVG, 0, false, true}},
      {"rows filtered by the Paeth predictor", {PNG_FILTER_PAETH, 0, false, true}},
      {"a filter chosen per row", {PNG_ALL_FILTERS, 0, false, true}},
      {"the data in chunks of 64 bytes", {PNG_ALL_FILTERS, 64, false, true}},
      {"a text chunk", {PNG_FILTER_PAETH, 0, true, true}},
  };
  for (const auto& c : cases) {
    // 37 x 23: rows of an odd length, and enough of them to repeat.
    const std::vector<uint8_t> bytes = WritePng({c.name, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 37, 23, c.layout);
    ASSERT_FALSE(bytes.empty()) << c.name;
    int w = 0, h = 0;
    const std::vector<Color32> expected = ThroughSdl(bytes, w, h);
    ASSERT_EQ(expected.size(), 37u * 23u) << c.name << ": " << IMG_GetError();
    std::string error;
    auto texture = TextureLoader::TryDecode(bytes, c.name, error);
    ASSERT_TRUE(texture) << c.name << ": " << error;
    EXPECT_EQ(texture->name(), c.name);
    ASSERT_EQ(texture->width(), 37) << c.name;
    ASSERT_EQ(texture->height(), 23) << c.name;
    EXPECT_TRUE(texture->pixels() == expected) << c.name;
  }
}

// Pictures of several MB take their pixel memory in huge pages where the
// kernel offers them; what they hold must not change with it.
TEST(PngDecodeTest, ScreenSizedPicturesGiveThePixelsOfTheSurfacePath) {
  const struct {
    PngKind kind;
    int w, h;
  } cases[] = {
      {{"rgba 8, 1920x1080", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 1920, 1080},
      {{"rgb 8 interlaced, 2049x1031", PNG_COLOR_TYPE_RGB, 8, true, false}, 2049, 1031},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = WritePng(c.kind, c.w, c.h);
    ASSERT_FALSE(bytes.empty()) << c.kind.name;
    int w = 0, h = 0;
    const std::vector<Color32> expected = ThroughSdl(bytes, w, h);
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.w) * c.h) << c.kind.name << ": " << IMG_GetError();
    std::string error;
    auto texture = TextureLoader::TryDecode(bytes, c.kind.name, error);
    ASSERT_TRUE(texture) << c.kind.name << ": " << error;
    ASSERT_EQ(texture->width(), c.w);
    ASSERT_EQ(texture->height(), c.h);
    EXPECT_TRUE(texture->pixels() == expected) << c.kind.name;
  }
  // A new texture of that size is transparent black throughout.
  Texture blank(1920, 1080);
  ASSERT_EQ(blank.pixels().size(), 1920u * 1080u);
  EXPECT_TRUE(std::all_of(blank.pixels().begin(), blank.pixels().end(), [](Color32 p) { return p == Color32{}; }));
}

// The stores of large decoded pictures are kept for the next ones; each
// picture decoded after another shows its own pixels and nothing of the last.
TEST(PngDecodeTest, PicturesDecodedOneAfterAnotherShowNothingOfTheLastOne) {
  const PngKind rgba{"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false};
  const struct {
    const char* name;
    int w, h;
    PngLayout layout;
  } pictures[] = {
      {"even", 1920, 1080, {}},
      {"uneven", 1920, 1080, {PNG_ALL_FILTERS, 0, false, true}},
      {"a few rows fewer", 1920, 1040, {PNG_FILTER_UP, 0, false, true}},
  };
  std::vector<std::vector<uint8_t>> files;
  std::vector<std::vector<Color32>> expected;
  for (const auto& p : pictures) {
    files.push_back(WritePng(rgba, p.w, p.h, p.layout));
    int w = 0, h = 0;
    expected.push_back(ThroughSdl(files.back(), w, h));
    ASSERT_EQ(expected.back().size(), static_cast<size_t>(p.w) * p.h) << p.name << ": " << IMG_GetError();
  }
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < files.size(); ++i) {
      std::string error;
      auto texture = TextureLoader::TryDecode(files[i], pictures[i].name, error);
      ASSERT_TRUE(texture) << pictures[i].name << ": " << error;
      ASSERT_EQ(texture->height(), pictures[i].h) << pictures[i].name;
      EXPECT_TRUE(texture->pixels() == expected[i]) << pictures[i].name << ", round " << round;
    }
    // A file cut short after a kept store is still no picture.
    std::vector<uint8_t> cut(files[1].begin(), files[1].begin() + static_cast<long>(files[1].size() / 2));
    std::string error;
    EXPECT_FALSE(TextureLoader::TryDecode(cut, "cut", error));
  }
}

// The surface path drew this kind all white; the levels are scaled to 8 bits
// and the level named in tRNS is see-through.
TEST(PngDecodeTest, LowBitGreyWithATransparentLevelKeepsItsLevels) {
  const std::vector<uint8_t> bytes = WritePng({"grey 4 with a transparent level", PNG_COLOR_TYPE_GRAY, 4, false, true}, 13, 7);
  std::string error;
  auto texture = TextureLoader::TryDecode(bytes, "grey", error);
  ASSERT_TRUE(texture) << error;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 13; ++x) {
      const int level = (x * 7 + y * 13) % 16;
      const Color32 p = texture->pixels()[static_cast<size_t>(y) * 13 + x];
      EXPECT_EQ(p.r, level * 17) << x << "," << y;
      EXPECT_EQ(p.g, p.r);
      EXPECT_EQ(p.b, p.r);
      EXPECT_EQ(p.a, level == 3 ? 0 : 255) << x << "," << y;
    }
  }
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  PutBe32(png, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An RGBA file of w x h around pixel data already packed; every chunk's
// checksum right.
std::vector<uint8_t> RgbaPngOfPacked(uint32_t w, uint32_t h, const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutBe32(header, w);
  PutBe32(header, h);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

// An RGBA file of rows as given (each its filter byte, then w x 4 bytes),
// packed by zlib; every chunk's checksum right.
std::vector<uint8_t> RgbaPngOfRows(uint32_t w, uint32_t h, const std::vector<uint8_t>& rows, bool spoilAdler = false) {
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(size);
  if (compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size())) != Z_OK) return {};
  packed.resize(size);
  if (spoilAdler) packed.back() ^= 0x01;
  return RgbaPngOfPacked(w, h, packed);
}

// Rows whose second half repeats the first, so the compressed stream matches
// back further than a 1 KB window.
std::vector<uint8_t> RowsRepeatingFarBack(uint32_t w, uint32_t h) {
  const size_t stride = static_cast<size_t>(w) * 4 + 1, size = stride * h;
  std::vector<uint8_t> rows(size);
  uint32_t state = 12345;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    rows[i] = i < size / 2 ? static_cast<uint8_t>(state >> 24) : rows[i - size / 2];
  }
  for (size_t y = 0; y < h; ++y) rows[y * stride] = 0;
  return rows;
}

// The pixel data deflated with a window of 2^bits bytes, its zlib header then
// saying 2^headerBits: a smaller one than was used makes the stream invalid.
std::vector<uint8_t> RgbaPngWithWindow(uint32_t w, uint32_t h, const std::vector<uint8_t>& rows, int bits,
                                       int headerBits) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(rows.size())));
  z.next_in = const_cast<Bytef*>(rows.data());
  z.avail_in = static_cast<uInt>(rows.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  const int done = deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  if (done != Z_STREAM_END) return {};
  packed[0] = static_cast<uint8_t>((headerBits - 8) << 4 | 8);
  packed[1] = static_cast<uint8_t>(packed[1] & 0xC0);
  packed[1] = static_cast<uint8_t>(packed[1] + (31 - (packed[0] * 256 + packed[1]) % 31) % 31);
  return RgbaPngOfPacked(w, h, packed);
}

// A small window is valid and decodes as any file does; a stream that reaches
// back past the window its header declares is refused, as libpng refuses it.
TEST(PngDecodeTest, AStreamIsHeldToTheWindowItsHeaderDeclares) {
  const uint32_t w = 64, h = 40;
  const std::vector<uint8_t> rows = RowsRepeatingFarBack(w, h);
  const std::vector<uint8_t> small = RgbaPngWithWindow(w, h, rows, 10, 10);
  const std::vector<uint8_t> full = RgbaPngWithWindow(w, h, rows, 15, 15);
  const std::vector<uint8_t> overreaching = RgbaPngWithWindow(w, h, rows, 15, 10);
  ASSERT_FALSE(small.empty() || full.empty() || overreaching.empty());
  ASSERT_LT(full.size(), small.size()) << "the full window must find the far matches";
  int sw = 0, sh = 0;
  const auto expected = ThroughSdl(full, sw, sh);
  for (const auto* bytes : {&small, &full}) {
    std::string error;
    auto texture = TextureLoader::TryDecode(*bytes, "window", error);
    ASSERT_TRUE(texture) << error;
    EXPECT_TRUE(texture->pixels() == expected);
  }
  std::string error;
  EXPECT_FALSE(TextureLoader::TryDecode(overreaching, "overreaching", error));
  EXPECT_FALSE(error.empty());
}

// Files whose every chunk checks but whose pixel data does not fit them.
TEST(PngDecodeTest, PixelDataThatDoesNotFitTheHeaderIsAnError) {
  const uint32_t w = 5, h = 4;
  std::vector<uint8_t> rows;
  for (uint32_t y = 0; y < h; ++y) {
    rows.push_back(y % 2 ? 4 : 1);
    for (uint32_t i = 0; i < w * 4; ++i) rows.push_back(static_cast<uint8_t>(i * 3 + y));
  }
  std::vector<uint8_t> badFilter = rows;
  badFilter[w * 4 + 1] = 5;  // the second row's filter: there are five, 0 to 4
  std::vector<uint8_t> rowShort(rows.begin(), rows.end() - 1);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"an unknown filter", RgbaPngOfRows(w, h, badFilter)},
               {"the last row a byte short", RgbaPngOfRows(w, h, rowShort)},
               {"a row too few", RgbaPngOfRows(w, h + 1, rows)}};
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    std::string error;
    EXPECT_FALSE(TextureLoader::TryDecode(c.bytes, c.name, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The zlib stream's own checksum is not what guards the pixels: the
  // chunk's is, and it is right.
  std::string error;
  auto texture = TextureLoader::TryDecode(RgbaPngOfRows(w, h, rows, true), "spoilt zlib checksum", error);
  ASSERT_TRUE(texture) << error;
  int sw = 0, sh = 0;
  EXPECT_TRUE(texture->pixels() == ThroughSdl(RgbaPngOfRows(w, h, rows), sw, sh));
}

TEST(PngDecodeTest, ADamagedPngIsAnErrorAndNoTexture) {
  const std::vector<uint8_t> good = WritePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 64, 32);
  ASSERT_GT(good.size(), 60u);
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> badCrc = good;
  badCrc[29] ^= 0x5A;  // the IHDR chunk's checksum
  // A byte of the compressed pixels flipped: the zlib stream's own checksum is
  // not checked (it adds nothing to the chunk's), so the chunk's must catch it.
  std::vector<uint8_t> badPixels = good;
  const uint8_t idat[] = {'I', 'D', 'A', 'T'};
  auto at = std::search(badPixels.begin(), badPixels.end(), std::begin(idat), std::end(idat));
  ASSERT_NE(at, badPixels.end());
  at[10] ^= 0x01;
  std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);
  std::vector<uint8_t> hugeHeader = good;
  // IHDR width of 2^31 - 1 (and its checksum left wrong as well)
  hugeHeader[16] = 0x7F;
  hugeHeader[17] = hugeHeader[18] = hugeHeader[19] = 0xFF;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"cut in half", cut}, {"bad header checksum", badCrc}, {"a pixel byte flipped", badPixels},
               {"signature only", signatureOnly},
               {"absurd width", hugeHeader}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(TextureLoader::TryDecode(c.bytes, c.name, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // And the good one still decodes after them.
  std::string error;
  EXPECT_TRUE(TextureLoader::TryDecode(good, "good", error)) << error;
}

}  // namespace
}  // namespace engine
