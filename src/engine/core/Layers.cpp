/*
 * Keeps one process-wide table of layer names, indexed by layer number, and searches it in both
 * directions. The table is built from the defaults on first use, and a reset assigns those
 * defaults again.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {

std::array<std::string, Layers::kCount> DefaultNames() {
  std::array<std::string, Layers::kCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = DefaultNames();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them, layer 3 at start.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    // When two layers share a name, the lower number wins.
    if (Names()[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return "";
  return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  Names()[layer] = std::move(name);
}

void Layers::ResetNames() { Names() = DefaultNames(); }

}  // namespace engine
