#pragma once
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// The CPU side of the screen blur: shrink, blur, and hand back the small picture.
struct BoxBlur {
  // Shrinks `pixels` (width x height) by 2^downsample, then blurs it `iterations`
  // times with a box of radius round(size / 2^downsample + i) in pass i. Answers the
  // small picture and its size.
  static std::vector<Color32> Apply(const std::vector<Color32>& pixels, int width, int height,
                                    float size, int iterations, int downsample, int& outWidth,
                                    int& outHeight);
};

}  // namespace engine
