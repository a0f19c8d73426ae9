/*
 * Connects animation clips to UI components by registering two writers during static
 * initialization, before any explicit call. Each writer looks for the component it needs on the
 * object and returns false, changing nothing, when the component is absent.
 */
#include "engine/anim/AnimationTargets.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"

namespace engine {

namespace {

// Clips key a rectangle's anchored position, a UI graphic's alpha and an image's sprite.
const bool registered = [] {
  AnimationTargets::AddFloatWriter([](GameObject& go, AnimatedProperty property, float value) {
    if (property == AnimatedProperty::AnchoredPositionX || property == AnimatedProperty::AnchoredPositionY) {
      auto* rt = dynamic_cast<RectTransform*>(go.transform());
      if (!rt) return false;
      // A key carries one axis, so the other is read back and kept: an x key of 40 on (10, 5)
      // gives (40, 5).
      Vector2 p = rt->anchoredPosition();
      (property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = value;
      rt->SetAnchoredPosition(p);
      return true;
    }
    if (property != AnimatedProperty::Alpha) return false;
    Graphic* g = go.GetComponent<Graphic>();
    if (!g) return false;
    // Only alpha is replaced; the graphic keeps its red, green and blue.
    Color c = g->color();
    c.a = value;
    g->SetColor(c);
    return true;
  });
  AnimationTargets::AddSpriteWriter([](GameObject& go, const std::shared_ptr<Sprite>& sprite) {
    Image* image = go.GetComponent<Image>();
    if (!image) return false;
    image->SetSprite(sprite);
    return true;
  });
  return true;
}();

}  // namespace

}  // namespace engine
