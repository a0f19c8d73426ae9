#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a sprite as a quad around its pivot, sized by its pixels per unit and the
// transform, tinted by `color`. Without a material it draws with the unlit sprite shader.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
  void set_sprite(std::shared_ptr<Sprite> s) { m_sprite = std::move(s); }
  Color color() const { return m_color; }
  void set_color(Color c) { m_color = c; }
  bool flipX() const { return m_flipX; }
  void set_flipX(bool f) { m_flipX = f; }
  bool flipY() const { return m_flipY; }
  void set_flipY(bool f) { m_flipY = f; }

 private:
  std::shared_ptr<Sprite> m_sprite;
  Color m_color{1, 1, 1, 1};
  bool m_flipX = false;
  bool m_flipY = false;
};

}  // namespace engine
