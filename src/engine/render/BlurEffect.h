#pragma once
#include "engine/core/Component.h"

namespace engine {

// A screen blur on the camera of the same object: while enabled with a blur size
// above 0, what the camera draws is shrunk by 2^downsample, blurred `blurIterations`
// times with a box whose radius grows by one each pass, and stretched back.
class BlurEffect : public Component {
 public:
  BlurEffect() = default;
  BlurEffect(const BlurEffect&) = default;

  float blurSize() const { return m_blurSize; }
  void set_blurSize(float s) { m_blurSize = s < 0 ? 0 : s; }
  int blurIterations() const { return m_blurIterations; }
  void set_blurIterations(int n) { m_blurIterations = n < 1 ? 1 : n; }
  int downsample() const { return m_downsample; }
  void set_downsample(int d) { m_downsample = d < 0 ? 0 : (d > 4 ? 4 : d); }

 private:
  float m_blurSize = 3.0f;
  int m_blurIterations = 2;
  int m_downsample = 1;
};

}  // namespace engine
