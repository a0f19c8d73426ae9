/*
 * Stores a clip's curves and sprite keys by object path and answers its length and the sprite
 * shown at a time. Setting a binding that already exists replaces it in place, so a path and
 * property pair has at most one curve.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::length() const {
  if (m_length >= 0) return m_length;
  float end = 0.0f;
  for (const auto& c : m_curves) {
    if (!c.curve.keys().empty()) end = std::max(end, c.curve.keys().back().time);
  }
  for (const auto& s : m_sprites) {
    if (!s.keys.empty()) end = std::max(end, s.keys.back().time);
  }
  return end;
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  for (auto& c : m_curves) {
    if (c.path == path && c.property == property) {
      c.curve = std::move(curve);
      return;
    }
  }
  m_curves.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::SetSpriteKeys(std::string path, std::vector<SpriteKey> keys) {
  // Stable, so of two keys at one time the later in the input stays later and is the one shown
  // once that time comes.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  for (auto& s : m_sprites) {
    if (s.path == path) {
      s.keys = std::move(keys);
      return;
    }
  }
  m_sprites.push_back({std::move(path), std::move(keys)});
}

const std::shared_ptr<Sprite>& AnimationClip::SpriteAt(const SpriteBinding& binding, float time) {
  static const std::shared_ptr<Sprite> none;
  if (binding.keys.empty()) return none;
  // With keys at 0.5 and 1.0, times 0.2 and 0.7 both show the first, 1.0 the second.
  const SpriteKey* shown = &binding.keys.front();
  for (const SpriteKey& k : binding.keys) {
    if (k.time <= time) shown = &k;
  }
  return shown->sprite;
}

}  // namespace engine
