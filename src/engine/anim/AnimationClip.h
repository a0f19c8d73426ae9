#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/gfx/Sprite.h"

namespace engine {

// Keyframed properties of an object and its descendants (by path of child names,
// "" for the animator's own object), a length and a loop flag.
class AnimationClip {
 public:
  struct CurveBinding {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
  };
  struct SpriteKey {
    float time;
    std::shared_ptr<Sprite> sprite;
  };
  struct SpriteBinding {
    std::string path;
    std::vector<SpriteKey> keys;  // in time order
  };

  explicit AnimationClip(std::string name = "Clip") : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }
  bool isLooping() const { return m_loop; }
  void set_isLooping(bool loop) { m_loop = loop; }
  float frameRate() const { return m_frameRate; }
  void set_frameRate(float rate) { m_frameRate = rate > 0 ? rate : m_frameRate; }

  // Seconds: the set length, else the time of the latest key.
  float length() const;
  void set_length(float seconds) { m_length = seconds >= 0 ? seconds : -1.0f; }

  // Replaces the curve of that path and property.
  void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  void SetSpriteKeys(std::string path, std::vector<SpriteKey> keys);
  const std::vector<CurveBinding>& curves() const { return m_curves; }
  const std::vector<SpriteBinding>& spriteBindings() const { return m_sprites; }

  // The sprite shown at `time`: the last key at or before it (the first key before all).
  static const std::shared_ptr<Sprite>& SpriteAt(const SpriteBinding& binding, float time);

 private:
  std::string m_name;
  bool m_loop = false;
  float m_frameRate = 60.0f;
  float m_length = -1.0f;
  std::vector<CurveBinding> m_curves;
  std::vector<SpriteBinding> m_sprites;
};

}  // namespace engine
