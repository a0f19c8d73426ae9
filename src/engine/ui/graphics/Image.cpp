/*
 * Draws a sprite's part of its texture over the element's rectangle, tinted by the colour. The
 * override sprite, while set, takes the sprite's place in the texture, the native size and the
 * mesh alike, since all of them read activeSprite. Without a usable sprite texture the mesh is the
 * base class's plain rectangle.
 */
#include "engine/ui/graphics/Image.h"

#include "engine/ui/core/RectTransform.h"

namespace engine {

namespace {
constexpr float kReferencePixelsPerUnit = 100.0f;
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  SetVerticesDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
  if (s == overrideSprite_) return;
  overrideSprite_ = std::move(s);
  SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const {
  const auto& s = activeSprite();
  return s && s->texture() ? s->texture() : Texture::white();
}

Vector2 Image::nativeSize() const {
  const auto& s = activeSprite();
  if (!s) return {};
  // A sprite of 64x32 pixels at 50 pixels per unit has scale 2 and a native size of 128x64.
  float scale = kReferencePixelsPerUnit / s->pixelsPerUnit();
  return {s->rect().width * scale, s->rect().height * scale};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !activeSprite()) return;
  // With the anchors joined, the parent's size adds nothing and the size delta is the size itself.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(nativeSize());
  SetVerticesDirty();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  const auto& s = activeSprite();
  if (!s || !s->texture() || s->texture()->width() <= 0 || s->texture()->height() <= 0) {
    Graphic::OnPopulateMesh(vh);
    return;
  }
  vh.Clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.empty()) return;
  const float tw = static_cast<float>(s->texture()->width());
  const float th = static_cast<float>(s->texture()->height());
  const SpriteRect& sr = s->rect();
  // Sprite rectangles count rows from the top; texture coordinates from the bottom.
  float u0 = sr.x / tw, u1 = (sr.x + sr.width) / tw;
  // In a texture 100 high, a sprite at y = 10 with height 30 runs from v0 = 0.6 to v1 = 0.9.
  float v1 = 1.0f - sr.y / th, v0 = 1.0f - (sr.y + sr.height) / th;
  Color32 c = Color32::FromColor(color());
  UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, c, {u0, v0}},
                      {{r.xMin(), r.yMax(), 0}, c, {u0, v1}},
                      {{r.xMax(), r.yMax(), 0}, c, {u1, v1}},
                      {{r.xMax(), r.yMin(), 0}, c, {u1, v0}}};
  vh.AddQuad(quad);
}

}  // namespace engine
