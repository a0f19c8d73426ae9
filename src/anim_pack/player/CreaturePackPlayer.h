#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim_pack/loader/CreaturePackLoader.h"

namespace CreaturePackModule {

// Plays the clips of a shared loader into its render buffers.
class CreaturePackPlayer {
 public:
  explicit CreaturePackPlayer(std::shared_ptr<const CreaturePackLoader> data) : data(std::move(data)) {}

  std::shared_ptr<const CreaturePackLoader> data;
  std::vector<float> render_uvs;
  std::vector<uint8_t> render_colors;
  std::vector<float> render_points;
  int renders_base_size = 0;
  std::map<std::string, float> runTimeMap;
  bool isLooping = true;
  std::string activeAnimationName;
  std::string prevAnimationName;
  float animBlendFactor = 0.0f;
  float animBlendDelta = 0.0f;
};

}  // namespace CreaturePackModule
