#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Framework {

// A location's small picture as the editing tools keep it.
struct BackgroundThumbnail {
  std::string name;
  std::vector<uint8_t> data;
  bool isRaw = false;
};

}  // namespace Framework
