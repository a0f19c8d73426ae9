#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a sprite as a quad around its pivot, sized by its pixels per unit and the
// transform, tinted by `color`. Without a material it draws with the unlit sprite shader.
// A size set on the renderer stretches the quad to it instead, so artwork can be
// fitted to a view without touching the transform.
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
  // World units: the set size, else the sprite's own ((0, 0) without a sprite).
  Vector2 size() const;
  void set_size(Vector2 size) {
    m_size = size;
    m_sizeSet = true;
  }

 private:
  std::shared_ptr<Sprite> m_sprite;
  Color m_color{1, 1, 1, 1};
  bool m_flipX = false;
  bool m_flipY = false;
  Vector2 m_size;
  bool m_sizeSet = false;
};

}  // namespace engine
