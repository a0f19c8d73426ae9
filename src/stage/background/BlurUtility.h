#pragma once
#include <memory>

#include "foundation/util/singletons/Singleton.h"

namespace engine {
class Texture;
}

namespace Framework {

// Blurs a picture once into a new one, with the settings' blur size,
// iterations and down-sampling. Built over the engine's box blur: the engine
// has no shader passes to blit through, so both the simplified and the full
// form take the same blur.
class BlurUtility : public Utils::Singleton<BlurUtility> {
 public:
  int m_Downsample = 1;
  float m_BlurSize = 3;
  int m_BlurIterations = 2;

  // Clamped to 0..10, 1..4 and 0..2.
  static void SetBlurParameters(float blurSize, int iterations, int downsample);
  // A new picture, smaller by 2^downsample; null for no picture.
  static std::shared_ptr<engine::Texture> BlurTexture(const engine::Texture* texture, bool simplified);

 protected:
  void OnAwake() override;
};

}  // namespace Framework
