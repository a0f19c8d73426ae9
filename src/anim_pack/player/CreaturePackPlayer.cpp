/*
 * Turns the keyframes of a shared, read-only loader into flat arrays of points, texture
 * coordinates and colours. The constructor sizes these arrays for the pack's point count. stepTime
 * moves the run times and the blend weight, and syncRenderData then samples the clips at those
 * times, so the arrays show a time change only after a sync. runTimeMap holds a time for each clip
 * and also serves as the test for whether a clip name is known.
 */
#include "anim_pack/player/CreaturePackPlayer.h"

#include <algorithm>

namespace CreaturePackModule {

namespace {

// Limits the value to 0..255, then drops the fraction: 127.9 becomes 127 and 300 becomes 255.
uint8_t ColorByte(float v) {
  v = v < 0.0f ? 0.0f : v;
  v = v > 255.0f ? 255.0f : v;
  return static_cast<uint8_t>(static_cast<int>(v));
}

// out[k] = b[k] * f + a[k] * (1 - f) as a byte. Clamped before the conversion:
// the same bytes as converting first, for every value a float converts to an
// int. In whole blocks of a fixed length, so the compiler's cheapest
// vectorizing takes the inner loop, and through a restricted pointer, since a
// byte store may alias anything.
void InterpolateColors(uint8_t* __restrict out, const int32_t* a, const int32_t* b, float f, size_t total) {
  constexpr size_t kBlock = 16;
  size_t k = 0;
  for (; k + kBlock <= total; k += kBlock) {
    for (size_t j = k; j < k + kBlock; ++j)
      out[j] = ColorByte(f * static_cast<float>(b[j]) + (1.0f - f) * static_cast<float>(a[j]));
  }
  // The rest, fewer than 16 values: of 20 colour bytes, one block takes 16 and this loop takes 4.
  for (; k < total; ++k) out[k] = ColorByte(f * static_cast<float>(b[k]) + (1.0f - f) * static_cast<float>(a[k]));
}

// out[i] = b[i] * f + a[i] * (1 - f), vectorized as the colours are.
void InterpolatePoints(float* __restrict out, const float* a, const float* b, float f, size_t total) {
  constexpr size_t kBlock = 16;
  size_t i = 0;
  for (; i + kBlock <= total; i += kBlock) {
    for (size_t j = i; j < i + kBlock; ++j) out[j] = b[j] * f + a[j] * (1.0f - f);
  }
  for (; i < total; ++i) out[i] = b[i] * f + a[i] * (1.0f - f);
}

}  // namespace

// Points are stored as x, y pairs, so 12 floats make 6 points. A null loader gives empty arrays
// and an empty clip name, and the other methods then find no clip.
CreaturePackPlayer::CreaturePackPlayer(std::shared_ptr<const CreaturePackLoader> loader) : data(std::move(loader)) {
  createRuntimeMap();
  std::string first = data ? data->GetFirstAnimClipName() : "";
  activeAnimationName = first;
  prevAnimationName = first;
  isLooping = true;
  animBlendFactor = 0.0f;
  animBlendDelta = 0.0f;
  renders_base_size = data ? static_cast<int>(data->points.size() / 2) : 0;
  const size_t n = static_cast<size_t>(renders_base_size);
  render_points.assign(3 * n, 0.0f);
  render_uvs.assign(2 * n, 0.0f);
  // Copies no more than either side holds; coordinates the pack lacks stay 0.
  if (data) std::copy_n(data->uvs.begin(), std::min(2 * n, data->uvs.size()), render_uvs.begin());
  render_colors.assign(4 * n, 255);
  // These sizes also tell SamplePoints how many floats to write.
  m_pointsA.resize(2 * n);
  m_pointsP.resize(2 * n);
}

void CreaturePackPlayer::createRuntimeMap() {
  runTimeMap.clear();
  if (!data) return;
  for (const auto& [name, clip] : data->animClipMap) runTimeMap[name] = static_cast<float>(clip->startTime);
}

const CreaturePackAnimClip* CreaturePackPlayer::Clip(const std::string& name) const {
  if (!data) return nullptr;
  const auto* clip = data->animClipMap.Find(name);
  return clip ? clip->get() : nullptr;
}

// Setting both names to the same clip ends a running cross-fade at once. An unknown name returns
// false and leaves playback as it was.
bool CreaturePackPlayer::setActiveAnimation(const std::string& name) {
  if (!runTimeMap.count(name)) return false;
  activeAnimationName = name;
  prevAnimationName = name;
  if (const auto* clip = Clip(name)) runTimeMap[name] = static_cast<float>(clip->startTime);
  return true;
}

// The clip active so far becomes the one faded out and keeps its run time, while the new one
// begins at its start. A call during a fade drops the older clip of that fade. blendDelta is added
// per stepTime call, not per unit of time: 0.1 takes about ten calls.
void CreaturePackPlayer::blendToAnimation(const std::string& name, float blendDelta) {
  if (name == activeAnimationName || !runTimeMap.count(name)) return;
  prevAnimationName = activeAnimationName;
  activeAnimationName = name;
  animBlendFactor = 0.0f;
  animBlendDelta = blendDelta;
  if (const auto* clip = Clip(name)) runTimeMap[name] = static_cast<float>(clip->startTime);
}

std::string CreaturePackPlayer::resolveAnimName(const std::string& name) const {
  return name.empty() ? activeAnimationName : name;
}

void CreaturePackPlayer::setRunTime(float time, const std::string& clipName) {
  std::string name = resolveAnimName(clipName);
  const auto* clip = Clip(name);
  if (!clip) return;
  runTimeMap[name] = clip->correctTime(time, isLooping);
}

float CreaturePackPlayer::getRunTime(const std::string& clipName) const {
  auto it = runTimeMap.find(resolveAnimName(clipName));
  return it == runTimeMap.end() ? 0.0f : it->second;
}

// Both clips of a fade advance by the same delta. When the names are equal only one step is made,
// or the clip would run at double speed.
void CreaturePackPlayer::stepTime(float delta) {
  const bool same = activeAnimationName == prevAnimationName;
  setRunTime(getRunTime(activeAnimationName) + delta, activeAnimationName);
  if (!same) setRunTime(getRunTime(prevAnimationName) + delta, prevAnimationName);
  animBlendFactor = std::min(animBlendFactor + animBlendDelta, 1.0f);
}

// On false, out keeps its old content, because all checks come before the write.
bool CreaturePackPlayer::SamplePoints(const CreaturePackAnimClip& clip, float time, std::vector<float>& out) const {
  auto s = clip.sampleTime(time);
  auto a = clip.timeSamplesMap.find(s.firstSampleIdx);
  auto b = clip.timeSamplesMap.find(s.secondSampleIdx);
  if (a == clip.timeSamplesMap.end() || b == clip.timeSamplesMap.end() || a->second.dataIdx < 0 ||
      b->second.dataIdx < 0 || !clip.fileData)
    return false;
  auto p1 = (*clip.fileData)[static_cast<size_t>(a->second.getAnimPointsOffset())].Floats();
  auto p2 = (*clip.fileData)[static_cast<size_t>(b->second.getAnimPointsOffset())].Floats();
  if (p1.size() < out.size() || p2.size() < out.size()) return false;
  // The fraction is the weight of the second sample: 2 and 6 at 0.25 give 6 * 0.25 + 2 * 0.75 = 3.
  InterpolatePoints(out.data(), p1.data(), p2.data(), s.sampleFraction, out.size());
  return true;
}

// Without an active clip or a sample at its time, the arrays keep the last frame's content.
void CreaturePackPlayer::syncRenderData() {
  const CreaturePackAnimClip* active = Clip(activeAnimationName);
  if (!active) return;
  const size_t n = static_cast<size_t>(renders_base_size);
  const float runA = getRunTime(activeAnimationName);
  if (!SamplePoints(*active, runA, m_pointsA)) return;
  const CreaturePackAnimClip* prev = activeAnimationName == prevAnimationName ? nullptr : Clip(prevAnimationName);
  // If the previous clip has no sample at its time, the active clip is shown unblended.
  const bool blend = prev && SamplePoints(*prev, getRunTime(prevAnimationName), m_pointsP);
  float* out = render_points.data();
  const float* pa = m_pointsA.data();
  if (blend) {
    const float* pp = m_pointsP.data();
    // The weight of the active clip: at 0.25, an active x of 8 and a previous x of 4 give 2 + 3 =
    // 5.
    const float k = animBlendFactor;
    for (size_t i = 0; i < n; ++i) {
      out[3 * i] = pa[2 * i] * k + (1.0f - k) * pp[2 * i];
      out[3 * i + 1] = pa[2 * i + 1] * k + (1.0f - k) * pp[2 * i + 1];
      out[3 * i + 2] = 0.0f;
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      out[3 * i] = pa[2 * i];
      out[3 * i + 1] = pa[2 * i + 1];
      out[3 * i + 2] = 0.0f;
    }
  }
  if (n == 0) return;
  // The same time SamplePoints succeeded with above, so both samples are in the map and at() does
  // not throw. Colours and texture coordinates come from the active clip alone, even during a
  // fade.
  auto s = active->sampleTime(runA);
  const auto& s1 = active->timeSamplesMap.at(s.firstSampleIdx);
  const auto& s2 = active->timeSamplesMap.at(s.secondSampleIdx);
  const auto& file = *active->fileData;
  auto c1 = file[static_cast<size_t>(s1.getAnimColorsOffset())].Ints();
  auto c2 = file[static_cast<size_t>(s2.getAnimColorsOffset())].Ints();
  // Colours of another length are skipped and the earlier ones stay.
  if (c1.size() == 4 * n && c2.size() == 4 * n)
    InterpolateColors(render_colors.data(), c1.data(), c2.data(), s.sampleFraction, 4 * n);
  // Texture coordinates are taken from the first sample as they are, not interpolated.
  auto uv = file[static_cast<size_t>(s1.getAnimUvsOffset())].Floats();
  if (uv.size() == 2 * n) std::copy(uv.begin(), uv.end(), render_uvs.begin());
}

}  // namespace CreaturePackModule
