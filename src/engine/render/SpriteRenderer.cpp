/*
 * Registers writers at static initialisation that let animation clips change a sprite renderer's
 * alpha and sprite, and works out the size a sprite is drawn at.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/anim/AnimationTargets.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Clips key a sprite renderer's alpha and sprite.
const bool registered = [] {
  AnimationTargets::AddFloatWriter([](GameObject& go, AnimatedProperty property, float value) {
    if (property != AnimatedProperty::Alpha) return false;
    SpriteRenderer* r = go.GetComponent<SpriteRenderer>();
    // False reports that nothing was written, here because the object has no sprite renderer.
    if (!r) return false;
    Color c = r->color();
    c.a = value;
    r->set_color(c);
    return true;
  });
  AnimationTargets::AddSpriteWriter([](GameObject& go, const std::shared_ptr<Sprite>& sprite) {
    SpriteRenderer* r = go.GetComponent<SpriteRenderer>();
    if (!r) return false;
    r->set_sprite(sprite);
    return true;
  });
  return true;
}();

}  // namespace

Vector2 SpriteRenderer::size() const {
  // The flag decides, so a size set to (0, 0) still wins over the sprite's.
  if (m_sizeSet) return m_size;
  return m_sprite ? m_sprite->size() : Vector2{};
}

}  // namespace engine
