/*
 * Looks up secret scenes and hands one's picture, texts and QR code placement to the current
 * sharing service. Publish first makes sure there is a service, then gets the thumbnail's pixels,
 * and shares only when it has both.
 */
#include "ui/album/AlbumShare.h"

#include "assetcache/cache/LoadManager.h"
#include "assetcache/data/SecretSceneData.h"
#include "engine/device/Log.h"

namespace Lanternfall::UI {

namespace {

// The sprite's own pixels: thumbnails may sit in an atlas with others.
std::shared_ptr<const engine::Texture> PixelsOf(const engine::Sprite& sprite) {
  const std::shared_ptr<engine::Texture>& texture = sprite.texture();
  if (!texture) return nullptr;
  const engine::SpriteRect& r = sprite.rect();
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  // A sprite that covers its whole texture needs no copy, so the texture itself is shared.
  if (x0 == 0 && y0 == 0 && w == texture->width() && h == texture->height()) return texture;
  if (w <= 0 || h <= 0) return nullptr;
  auto own = std::make_shared<engine::Texture>(w, h, sprite.name());
  // Moves the sprite's corner to the origin: for a rect at (64, 32), pixel (0, 0) of the copy
  // comes from (64, 32) of the atlas.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) own->SetPixel(x, y, texture->GetPixel(x0 + x, y0 + y));
  return own;
}

}  // namespace

std::shared_ptr<const SecretSceneData> AlbumShare::Find(const std::string& secretSceneId) {
  return Framework::LoadManager::Instance()->GetAsset<SecretSceneData>(secretSceneId);
}

bool AlbumShare::Publish(Framework::LocalizableString& shareContent, const Framework::LocalizableString& shareTitle,
                         const SecretSceneData* picture, IAlbumShareServices::ShareCallback done) {
  auto services = IAlbumShareServices::Current();
  if (!services) {
    engine::Log::Warning("No sharing service: the secret scene is not shared");
    return false;
  }
  auto pixels = picture && picture->thumbnail ? PixelsOf(*picture->thumbnail) : nullptr;
  // Covers a null picture, a missing thumbnail and an empty one alike, so picture can be
  // dereferenced below.
  if (!pixels) {
    engine::Log::Error("The secret scene has no picture to share");
    return false;
  }
  return services->Share(shareContent, shareTitle, std::move(pixels), picture->qrcodeinfo, std::move(done));
}

}  // namespace Lanternfall::UI
