#pragma once
#include <string>

#include "engine/core/Vector3.h"

namespace Framework {

// The values of a zoom preset of the settings. The preset must exist (callers
// put the default zoom in place of an empty or unknown name first); an
// unknown one throws std::out_of_range.
class ZoomSize {
 public:
  static engine::Vector3 ZoomScale(const std::string& type);
  static engine::Vector3 ZoomScaleBackground(const std::string& type);
  static float ZoomPositionY(const std::string& type);
};

}  // namespace Framework
