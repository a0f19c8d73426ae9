#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "storytool/assets/StringAsset.h"

namespace Framework {

// A location asset: its picture, its light, and its background objects with a
// local position and rotation (Euler degrees) for each by index.
class BackgroundData {
 public:
  // The asset's own name (the location's name in saves).
  std::string name;
  StringAsset spriteAsset;
  engine::Color backgroundLight{1, 1, 1, 1};
  // Kept with the asset; nothing reads it during play.
  float backgroundBrightness = 0;
  engine::Color ambientLight{1, 1, 1, 1};
  float ambientBrightness = 0;
  std::vector<StringAsset> bgosAsset;
  std::vector<engine::Vector3> bgosPos;
  std::vector<engine::Vector3> bgosRot;
  // The content bundle of each object, for the loader.
  std::vector<std::string> bgosBundleName;
};

}  // namespace Framework
