#include "engine/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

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
  SDL_Surface* decoded = nullptr;
  if (!bytes.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw) decoded = IMG_Load_RW(rw, 1);
  }
  if (!decoded) {
    Log::Error("Texture \"" + name + "\" could not be decoded (" +
               (bytes.empty() ? std::string("no data") : std::string(IMG_GetError())) +
               "); drawing it plain white");
    return White(std::move(name));
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    Log::Error("Texture \"" + name + "\" could not be converted (" + SDL_GetError() +
               "); drawing it plain white");
    return White(std::move(name));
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
