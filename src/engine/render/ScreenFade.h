#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"
#include "engine/render/GuiListener.h"

namespace engine {

// A picture over the whole screen, in front of everything else (GUI depth -1000),
// while enabled and visible: `texture` (plain white when none) tinted with the red,
// green and blue of `color` and drawn with `alpha`; the colour's own alpha is kept
// but not drawn.
class ScreenFade : public Component, public GuiListener {
 public:
  static constexpr int kDepth = -1000;

  ScreenFade() = default;
  ScreenFade(const ScreenFade&) = default;

  Color color() const { return m_color; }
  void set_color(Color c) { m_color = c; }
  float alpha() const { return m_alpha; }
  void set_alpha(float a) { m_alpha = a; }
  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  void set_texture(std::shared_ptr<Texture> t) { m_texture = std::move(t); }
  bool visible() const { return m_visible; }
  void set_visible(bool v) { m_visible = v; }

  void OnGUI() override;

 private:
  Color m_color{1, 1, 1, 1};
  float m_alpha = 0.0f;
  std::shared_ptr<Texture> m_texture;
  bool m_visible = true;
};

}  // namespace engine
