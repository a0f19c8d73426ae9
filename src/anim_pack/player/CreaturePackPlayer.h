#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim_pack/loader/CreaturePackLoader.h"

namespace CreaturePackModule {

// Plays the clips of a shared loader into its render buffers: a run time per clip, the
// active clip advanced and cross-faded from the previous one, looping or clamped.
class CreaturePackPlayer {
 public:
  explicit CreaturePackPlayer(std::shared_ptr<const CreaturePackLoader> data);

  void createRuntimeMap();
  bool setActiveAnimation(const std::string& name);
  void blendToAnimation(const std::string& name, float blendDelta);
  void setRunTime(float time, const std::string& clip = "");
  float getRunTime(const std::string& clip = "") const;
  std::string resolveAnimName(const std::string& name) const;
  void stepTime(float delta);
  void syncRenderData();

  int getRenderPointsLength() const { return 3 * renders_base_size; }
  int getRenderUVsLength() const { return 2 * renders_base_size; }
  int getRenderColorsLength() const { return 4 * renders_base_size; }
  static float interpScalar(float a, float b, float f) { return b * f + (1.0f - f) * a; }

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

 private:
  const CreaturePackAnimClip* Clip(const std::string& name) const;
  // The interpolated points of a clip at its run time into out (2N); false when the clip
  // has no sample there.
  bool SamplePoints(const CreaturePackAnimClip& clip, float time, std::vector<float>& out) const;
  std::vector<float> m_pointsA, m_pointsP;
};

}  // namespace CreaturePackModule
