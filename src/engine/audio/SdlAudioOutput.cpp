#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {
// Blocks rendered ahead of the device: enough to ride out a slow frame or two.
constexpr int kBlocksAhead = 4;
}  // namespace

SdlAudioOutput::SdlAudioOutput(int rate, int blockFrames)
    : queue_(std::make_unique<AudioBlockQueue>(blockFrames * (kBlocksAhead + 1))),
      aheadFrames_(blockFrames * kBlocksAhead) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw std::runtime_error(std::string("SDL audio could not start: ") + SDL_GetError());
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = static_cast<Uint16>(std::clamp(blockFrames, 256, 8192));
  want.callback = [](void* userdata, Uint8* stream, int length) {
    Callback(userdata, stream, length);
  };
  want.userdata = queue_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to the device's format, so the mixer's rate
  // stays the audio clock's rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("no audio device could be opened: " + reason);
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  // Returns once the callback has finished for good.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* userdata, uint8_t* stream, int length) {
  auto* queue = static_cast<AudioBlockQueue*>(userdata);
  const int frames = length / static_cast<int>(sizeof(float) * kChannels);
  queue->Pop(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::Attach(int, int64_t) {}

int64_t SdlAudioOutput::FramesWanted(int64_t) {
  return std::max(0, aheadFrames_ - queue_->queuedFrames());
}

void SdlAudioOutput::Write(const float* samples, int frames) { queue_->Push(samples, frames); }

void SdlAudioOutput::WriteSilence(int64_t frames) {
  static const std::vector<float> zeros(1024 * kChannels, 0.0f);
  while (frames > 0) {
    int n = static_cast<int>(std::min<int64_t>(frames, 1024));
    if (queue_->Push(zeros.data(), n) < n) break;
    frames -= n;
  }
}

}  // namespace engine
