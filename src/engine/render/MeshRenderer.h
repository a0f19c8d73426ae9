#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter with its material's texture and shader;
// each vertex colour is multiplied by the shader's tint. Without a material it
// draws with the unlit mesh shader and no texture.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
};

}  // namespace engine
