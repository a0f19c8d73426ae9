#pragma once

namespace engine {

// What a clip can key on a scene object.
enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,   // local position
  AnchoredPositionX, AnchoredPositionY,
  ScaleX, ScaleY, ScaleZ,            // local scale
  Alpha,                             // of the object's renderer or graphic
  Active,                            // above 0.5: active
  Sprite,                            // keyed with sprite keys, not a curve
};

}  // namespace engine
