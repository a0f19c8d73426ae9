/*
 * Turns the stage's layer names into layer indices.
 */
#include "stage/services/StageLayers.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/device/Log.h"

namespace Framework {

namespace {

// Claiming a layer also names it, so the next call finds the same index at once. With 8 and 9
// named, a new name takes 10; with none free, the result is layer 0.
int LayerNamed(const char* name) {
  int layer = engine::Layers::NameToLayer(name);
  if (layer >= 0) return layer;
  for (int i = 8; i < engine::Layers::kCount; ++i) {
    if (engine::Layers::LayerToName(i).empty()) {
      engine::Layers::SetName(i, name);
      return i;
    }
  }
  engine::Log::Error(std::string("No free layer is left for \"") + name + "\".");
  return 0;
}

}  // namespace

int StageLayers::Character() { return LayerNamed("Character"); }
int StageLayers::RenderTexture() { return LayerNamed("RenderTexture"); }
int StageLayers::Background() { return LayerNamed("Background"); }

}  // namespace Framework
