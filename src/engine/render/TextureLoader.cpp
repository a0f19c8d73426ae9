#include "engine/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/device/Log.h"
#include "engine/render/PlainPngReader.h"

namespace engine {

namespace {

std::shared_ptr<Texture> White(std::string name) {
  auto t = std::make_shared<Texture>(1, 1, std::move(name));
  t->SetPixel(0, 0, {255, 255, 255, 255});
  return t;
}

// A PNG read straight into the texture's pixels with libpng: going through an
// SDL surface took a second screen-sized buffer and a copy of it, twice the
// time of the decode itself. The same conversions as the surface path: every
// kind of PNG comes out as 8-bit RGBA, no alpha as opaque, no gamma applied.
struct PngRead {
  const std::vector<uint8_t>* bytes = nullptr;
  size_t at = 0;
  std::string* name = nullptr;
  std::shared_ptr<Texture> texture;
  std::vector<png_bytep> rows;
  char error[256] = "";
};

void PngReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  if (count > read->bytes->size() - read->at) png_error(png, "the data ends early");
  std::memcpy(out, read->bytes->data() + read->at, count);
  read->at += count;
}

void PngError(png_structp png, png_const_charp message) {
  auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(read->error, sizeof read->error, "%s", message ? message : "unknown PNG error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Holds no object with a destructor of its own: libpng leaves it by longjmp.
bool ReadPng(png_structp png, png_infop info, PngRead& read) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &read, PngReadBytes);
  // The chunks' CRCs cover the compressed pixels already; the zlib stream's
  // own checksum over the inflated ones (8 MB for a screen-sized picture)
  // was a fifth of the decode.
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where there is none
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 || width > INT32_MAX / 4 || height > INT32_MAX)
    png_error(png, "unsupported pixel layout");
  read.texture = std::make_shared<Texture>(static_cast<int>(width), static_cast<int>(height), std::move(*read.name));
  auto& pixels = read.texture->pixels();
  read.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    read.rows[y] = reinterpret_cast<png_bytep>(&pixels[static_cast<size_t>(y) * width]);
  png_read_image(png, read.rows.data());
  png_read_end(png, nullptr);
  return true;
}

std::shared_ptr<Texture> DecodePng(const std::vector<uint8_t>& bytes, std::string& name, std::string& error) {
  PngRead read;
  read.bytes = &bytes;
  read.name = &name;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
    error = "out of memory";
    return nullptr;
  }
  bool done = false;
  try {
    done = ReadPng(png, info, read);
  } catch (const std::exception& e) {  // the texture's memory
    std::snprintf(read.error, sizeof read.error, "%s", e.what());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!done) {
    error = read.error;
    return nullptr;
  }
  read.texture->MarkChanged();
  return std::move(read.texture);
}

}  // namespace

std::shared_ptr<Texture> TextureLoader::Decode(const std::vector<uint8_t>& bytes, std::string name) {
  std::string error;
  if (auto texture = TryDecode(bytes, name, error)) return texture;
  Log::Error("Texture \"" + name + "\" could not be decoded (" + error + "); drawing it plain white");
  return White(std::move(name));
}

std::shared_ptr<Texture> TextureLoader::TryDecode(const std::vector<uint8_t>& bytes, std::string name,
                                                  std::string& error) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = bytes.empty() ? "no data" : "too large";
    return nullptr;
  }
  if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) {
    if (auto texture = PlainPngReader::TryRead(bytes, name)) return texture;
    return DecodePng(bytes, name, error);
  }
  SDL_Surface* decoded = nullptr;
  if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) decoded = IMG_Load_RW(rw, 1);
  if (!decoded) {
    error = IMG_GetError();
    return nullptr;
  }
  // Pictures with alpha decode as RGBA already; converting them would only copy.
  SDL_Surface* rgba = decoded;
  if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
  }
  if (!rgba) {
    error = std::string("conversion failed: ") + SDL_GetError();
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(name));
  auto& pixels = texture->pixels();
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  texture->MarkChanged();
  SDL_FreeSurface(rgba);
  return texture;
}

namespace {

// An SDL stream that appends whatever is written to a byte vector.
size_t AppendWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  const auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size * count);
  return count;
}
Sint64 AppendSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 AppendSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // libpng only asks where it is; the stream is append-only.
  return (offset == 0 && whence != RW_SEEK_SET) ? AppendSize(rw) : -1;
}
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int NoClose(SDL_RWops*) { return 0; }

}  // namespace

std::vector<uint8_t> TextureLoader::EncodePng(const Texture& texture) {
  std::vector<uint8_t> out;
  if (texture.width() <= 0 || texture.height() <= 0) {
    Log::Error("Cannot encode an empty picture");
    return out;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Color32*>(texture.pixels().data()), texture.width(), texture.height(), 32,
      texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error(std::string("Cannot encode a picture: ") + SDL_GetError());
    return out;
  }
  SDL_RWops rw{};
  rw.size = AppendSize;
  rw.seek = AppendSeek;
  rw.read = NoRead;
  rw.write = AppendWrite;
  rw.close = NoClose;
  rw.type = SDL_RWOPS_UNKNOWN;
  rw.hidden.unknown.data1 = &out;
  if (IMG_SavePNG_RW(s, &rw, 0) != 0) {
    Log::Error(std::string("Cannot encode a picture: ") + IMG_GetError());
    out.clear();
  }
  SDL_FreeSurface(s);
  return out;
}

bool TextureLoader::SavePng(const Texture& texture, const std::string& path) {
  if (texture.width() <= 0 || texture.height() <= 0) {
    Log::Error("Cannot write an empty picture to " + path);
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Color32*>(texture.pixels().data()), texture.width(), texture.height(), 32,
      texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error(std::string("Cannot write ") + path + ": " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("Cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
