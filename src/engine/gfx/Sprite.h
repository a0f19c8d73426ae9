#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/gfx/Texture.h"

namespace engine {

// A rectangle of pixels in a texture with its pivot (0..1 of the rect) and scale.
struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;  // in texture pixels, y from the top
};

class Sprite {
 public:
  Sprite() = default;
  Sprite(std::string name, std::shared_ptr<Texture> texture, SpriteRect rect,
         Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f)
      : m_name(std::move(name)), m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot),
        m_pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

  const std::string& name() const { return m_name; }
  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  const SpriteRect& rect() const { return m_rect; }
  Vector2 pivot() const { return m_pivot; }
  float pixelsPerUnit() const { return m_pixelsPerUnit; }
  // The size in world units (pixels / pixelsPerUnit).
  Vector2 size() const { return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit}; }

 private:
  std::string m_name;
  std::shared_ptr<Texture> m_texture;
  SpriteRect m_rect;
  Vector2 m_pivot{0.5f, 0.5f};
  float m_pixelsPerUnit = 100.0f;
};

}  // namespace engine
