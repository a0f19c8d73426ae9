#include "engine/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/device/Log.h"

namespace engine {

namespace {

std::shared_ptr<Texture> White(std::string name) {
  auto t = std::make_shared<Texture>(1, 1, std::move(name));
  t->SetPixel(0, 0, {255, 255, 255, 255});
  return t;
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
