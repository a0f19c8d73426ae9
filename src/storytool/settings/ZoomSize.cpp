/*
 * Finds a preset by its exact name in the settings' preset map and hands out one of its fields:
 * the two scales as uniform vectors, the vertical position as a plain number.
 */
#include "storytool/settings/ZoomSize.h"

#include <stdexcept>

#include "storytool/settings/FablerSettings.h"

namespace Framework {

namespace {

const ZoomParam& Preset(const std::string& type) {
  const auto& presets = FablerSettings::zoomParam();
  auto it = presets.find(type);
  if (it == presets.end()) throw std::out_of_range("No zoom preset \"" + type + "\"");
  // The map holds pointers, hence the second dereference; callers copy one field out at once.
  return *it->second;
}

}  // namespace

engine::Vector3 ZoomSize::ZoomScale(const std::string& type) {
  const float s = Preset(type).characterScale;
  return {s, s, s};
}

engine::Vector3 ZoomSize::ZoomScaleBackground(const std::string& type) {
  const float b = Preset(type).backgroundScale;
  return {b, b, b};
}

float ZoomSize::ZoomPositionY(const std::string& type) { return Preset(type).characterPositionY; }

}  // namespace Framework
