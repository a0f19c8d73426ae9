#pragma once
#include <memory>
#include <string>

#include "engine/render/Shader.h"
#include "engine/routine/Routine.h"
#include "foundation/base/OrderedMap.h"

namespace Lanternfall {

// Shaders that the content bundle "shader" brings, found by name before the
// renderer's own. Init keeps one reference on that bundle for the rest of the run.
class ShaderManager {
 public:
  // Warms up the bundle's "ShaderVariants" collection, then pools every shader
  // of the bundle under its name (the first of a name wins). Fails when no
  // manifest lists the bundle.
  static engine::Routine Init();
  // The pooled shader of that name, else the renderer's; null when neither has it.
  static const engine::Shader* Find(const std::string& name);
  // Empties the pool: the state of a fresh run.
  static void Reset() { shaderPool().clear(); }

 private:
  static Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<engine::Shader>>& shaderPool();
};

}  // namespace Lanternfall
