#pragma once
#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

// A sprite stretched over the rectangle, tinted by the colour; without a sprite
// the plain colour. The override sprite, when set, shows in place of the sprite.
class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s);
  const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
  void SetOverrideSprite(std::shared_ptr<Sprite> s);
  // The override sprite when set, else the sprite.
  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

  std::shared_ptr<Texture> mainTexture() const override;
  // The active sprite's size in canvas units: its pixels at 100 pixels per
  // unit; (0, 0) without a sprite.
  Vector2 nativeSize() const;
  // Sizes the rectangle to the native size (its anchors joined at their minimum).
  void SetNativeSize();
  float preferredWidth() const override { return nativeSize().x; }
  float preferredHeight() const override { return nativeSize().y; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> overrideSprite_;
};

}  // namespace engine
