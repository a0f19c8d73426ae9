#pragma once
#include <functional>
#include <memory>

#include "engine/anim/AnimatedProperty.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class GameObject;

// How a keyed value reaches an object. Position, scale and active are built in;
// the kinds that own alpha, sprites and anchored positions (sprite renderers, UI
// graphics, rectangles) add a writer when their library loads. Writers are asked
// newest first; the first that answers true took the value.
class AnimationTargets {
 public:
  using FloatWriter = std::function<bool(GameObject&, AnimatedProperty, float)>;
  using SpriteWriter = std::function<bool(GameObject&, const std::shared_ptr<Sprite>&)>;

  static void AddFloatWriter(FloatWriter writer);
  static void AddSpriteWriter(SpriteWriter writer);

  static void Write(GameObject& target, AnimatedProperty property, float value);
  static void WriteSprite(GameObject& target, const std::shared_ptr<Sprite>& sprite);
};

}  // namespace engine
