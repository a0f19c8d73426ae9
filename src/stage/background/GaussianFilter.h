#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace Gaussian {

// The settings of a Gaussian down-sampling filter. Its down-sampling itself
// is not built: it blits render textures through a shader pass, and the
// engine's render textures keep their pixels on the drawing side only.
class GaussianFilter : public engine::Component {
 public:
  GaussianFilter() = default;
  GaussianFilter(const GaussianFilter&) = default;

  int nIterations = 3;
  int lod = 1;
  std::shared_ptr<engine::Material> gaussianMat;
  int mask = -1;
};

}  // namespace Gaussian
