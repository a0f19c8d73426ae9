/*
 * Mixes the enabled sources into stereo blocks and counts the frames rendered as the audio clock.
 * Update asks the output how much it wants, skips silent stretches in one step and passes the rest
 * to RenderBlock, which finds each source's start offset and gain and lets Advance move its
 * position and add its samples. Sources and listeners register themselves through Add and Remove
 * and are held as plain pointers, so they must leave before they die. Sources are stopped by
 * changing their state, not by removal, which keeps the list stable during rendering.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/device/Log.h"
#include "engine/time/RealClock.h"

namespace engine {

namespace {

// Lies above the latest start PlayScheduled can set, so AnyVoiceIn(kNever) counts every scheduled
// source.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Output frames k >= 0 with pos + k * step < n, the frames left before the clip's end.
int64_t FramesBeforeEnd(double pos, double step, int64_t n) {
  if (pos >= n) return 0;
  // Stepping 1.5 from 0 in a clip of 4 frames gives 3: positions 0, 1.5 and 3. Rounding in the
  // division can miss by one, so the loops below settle the count with the same sum MixRun uses
  // for its positions, keeping its index inside the clip.
  auto k = static_cast<int64_t>(std::ceil((n - pos) / step));
  while (k > 0 && pos + static_cast<double>(k - 1) * step >= n) --k;
  while (pos + static_cast<double>(k) * step < n) ++k;
  return k;
}

// Adds run frames of the clip from position pos on, stepping by step, with linear
// interpolation between neighbouring clip frames.
void MixRun(const AudioClip& clip, double pos, double step, int run, float gain, bool loop,
            float* out) {
  const float* d = clip.data().data();
  const int64_t n = clip.samples();
  const bool stereo = clip.channels() == 2;
  for (int k = 0; k < run; ++k) {
    // Multiplied out from the start and not accumulated, so rounding errors do not build up over
    // the run.
    const double p = pos + step * k;
    const auto i0 = static_cast<int64_t>(p);
    const auto frac = static_cast<float>(p - static_cast<double>(i0));
    // The last frame has no right neighbour: a loop blends into frame 0 for a seamless join,
    // otherwise the last frame is held.
    const int64_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
    float left, right;
    if (stereo) {
      left = d[2 * i0] + (d[2 * i1] - d[2 * i0]) * frac;
      right = d[2 * i0 + 1] + (d[2 * i1 + 1] - d[2 * i0 + 1]) * frac;
    } else {
      left = right = d[i0] + (d[i1] - d[i0]) * frac;
    }
    out[2 * k] += left * gain;
    out[2 * k + 1] += right * gain;
  }
}

}  // namespace

AudioSystem::AudioSystem(Clock& clock) : clock_(clock) { SetOutput(nullptr); }

AudioSystem::~AudioSystem() {
  // Whatever is still enabled must not point back at a freed system.
  for (AudioSource* s : sources_) s->system_ = nullptr;
  for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem& AudioSystem::Current() { return Engine::Current().audio(); }

AudioSystem* AudioSystem::TryCurrent() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->audio() : nullptr;
}

bool AudioSystem::SetFormat(int rate, int blockFrames) {
  if (rate <= 0 || blockFrames <= 0) {
    Log::Error("Audio format " + std::to_string(rate) + " Hz in blocks of " +
               std::to_string(blockFrames) + " is out of range");
    return false;
  }
  // The clock is frames over rate, so a later change would make it jump: 48000 frames are 1 s at
  // 48000 Hz but 2 s at 24000. Scheduled sources count too, as their start frames were computed
  // from the old rate.
  if (framesRendered_ > 0 || AnyVoiceIn(kNever)) {
    Log::Error("The audio format can only change before anything is rendered");
    return false;
  }
  rate_ = rate;
  blockFrames_ = blockFrames;
  output_->Attach(rate_, framesRendered_);
  return true;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  if (!output) output = std::make_unique<NullAudioOutput>(clock_);
  // Attached before the swap, so if this throws, the previous output stays in place.
  output->Attach(rate_, framesRendered_);
  // The old output (a device's thread with it) goes only after the new one is in place.
  std::swap(output_, output);
}

bool AudioSystem::OpenDevice() {
  try {
    SetOutput(std::make_unique<SdlAudioOutput>(rate_, blockFrames_));
    return true;
  } catch (const std::exception& e) {
    Log::Warning(std::string("No audio device (") + e.what() +
                 "); sound goes to the null output on the real clock");
    // False still leaves a working output behind; this one has its own clock in place of clock_.
    SetOutput(std::make_unique<NullAudioOutput>(std::make_unique<RealClock>()));
    return false;
  }
}

void AudioSystem::Add(AudioSource* source) { sources_.push_back(source); }
void AudioSystem::Remove(AudioSource* source) { std::erase(sources_, source); }
void AudioSystem::Add(AudioListener* listener) { listeners_.push_back(listener); }
void AudioSystem::Remove(AudioListener* listener) { std::erase(listeners_, listener); }

bool AudioSystem::AnyVoiceIn(int64_t endFrame) const {
  for (const AudioSource* s : sources_) {
    if (s->state_ == AudioSource::State::Playing) return true;
    if (s->state_ == AudioSource::State::Scheduled && s->startFrame_ < endFrame) return true;
  }
  return false;
}

int64_t AudioSystem::NextScheduledStart() const {
  int64_t next = kNever;
  for (const AudioSource* s : sources_) {
    if (s->state_ == AudioSource::State::Scheduled) next = std::min(next, s->startFrame_);
  }
  return next;
}

void AudioSystem::CheckListeners() {
  // Rearms the warning, so losing the listener again is reported again.
  if (!listeners_.empty()) warnedNoListener_ = false;
  if (listeners_.empty() && !warnedNoListener_ && AnyVoiceIn(kNever)) {
    Log::Warning("No audio listener is enabled; sources play unheard");
    warnedNoListener_ = true;
  }
  // Warns when the count changes, not on each frame: a second listener warns, a third warns again,
  // and falling back to one resets the count.
  if (listeners_.size() > 1 && listeners_.size() != warnedListenerCount_) {
    Log::Warning(std::to_string(listeners_.size()) +
                 " audio listeners are enabled; there should be exactly one");
  }
  warnedListenerCount_ = std::max<size_t>(listeners_.size(), 1);
}

void AudioSystem::Update() {
  CheckListeners();
  // Whole blocks only: 2500 frames wanted in blocks of 1024 give 2 blocks, and the other 452 are
  // not rendered in this call.
  int64_t blocks = output_->FramesWanted(framesRendered_) / blockFrames_;
  const bool mix = output_->wantsSamples();
  while (blocks > 0) {
    if (!AnyVoiceIn(framesRendered_ + blockFrames_)) {
      // Nothing sounds until the next scheduled start: skip to its block at once.
      int64_t run = blocks;
      int64_t next = NextScheduledStart();
      // From frame 0 with a start at 5000, 4 blocks of 1024 are skipped; the block from 4096 then
      // starts the source at offset 904.
      if (next != kNever) run = std::clamp<int64_t>((next - framesRendered_) / blockFrames_, 1, blocks);
      output_->WriteSilence(run * blockFrames_);
      framesRendered_ += run * blockFrames_;
      blocks -= run;
      continue;
    }
    RenderBlock(mix);
    --blocks;
  }
}

void AudioSystem::RenderBlock(bool mix) {
  const int64_t blockStart = framesRendered_;
  const int64_t blockEnd = blockStart + blockFrames_;
  // Taken once at the start of the block, so a mixer transition moves in steps of one block.
  const double now = dspTime();
  if (mix) mix_.assign(static_cast<size_t>(blockFrames_) * AudioOutput::kChannels, 0.0f);
  const bool heard = !listeners_.empty();
  for (AudioSource* s : sources_) {
    int offset = 0;
    if (s->state_ == AudioSource::State::Scheduled) {
      // Due in a later block, so it stays scheduled.
      if (s->startFrame_ >= blockEnd) continue;
      offset = static_cast<int>(std::max<int64_t>(0, s->startFrame_ - blockStart));
      s->state_ = AudioSource::State::Playing;
    } else if (s->state_ != AudioSource::State::Playing) {
      continue;
    }
    float gain = 0.0f;
    if (heard && !s->mute_) {
      gain = s->volume_;
      if (const AudioMixerGroup* group = s->outputGroup_.get()) {
        gain *= group->audioMixer()->GainAt(*group, now);
      }
    }
    // Unheard sources get no buffer but still go through Advance, so muting or a missing listener
    // does not hold back their position.
    float* out = mix && gain > 0.0f ? mix_.data() + static_cast<size_t>(offset) * 2 : nullptr;
    Advance(*s, out, blockFrames_ - offset, gain);
  }
  if (mix) {
    output_->Write(mix_.data(), blockFrames_);
  } else {
    output_->WriteSilence(blockFrames_);
  }
  framesRendered_ = blockEnd;
}

void AudioSystem::Advance(AudioSource& s, float* out, int frames, float gain) {
  const AudioClip* clip = s.clip_.get();
  if (!clip || clip->samples() == 0) {
    s.StopVoice();
    return;
  }
  const int64_t n = clip->samples();
  // Clip frames per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz output moves by 0.5.
  const double step = static_cast<double>(clip->frequency()) / rate_ * s.pitch_;
  // Pitch 0 holds the source where it is, silent.
  if (step <= 0.0) return;
  int done = 0;
  while (true) {
    // Tested before the frame count, so a clip that ends exactly with the block is stopped now and
    // not one block late.
    if (s.position_ >= n) {
      if (!s.loop_) {
        s.StopVoice();
        return;
      }
      // Keeps the overshoot, so the loop does not drift: position 100.5 in a clip of 100 frames
      // becomes 0.5.
      s.position_ = std::fmod(s.position_, static_cast<double>(n));
    }
    if (done == frames) return;
    const double pos = s.position_;
    // Ends at the block's end or the clip's, whichever is nearer. It is at least 1 here, so the
    // loop makes progress, and a short looping clip may take several runs in one block.
    const int run = static_cast<int>(std::min<int64_t>(frames - done, FramesBeforeEnd(pos, step, n)));
    if (out) MixRun(*clip, pos, step, run, gain, s.loop_, out + static_cast<size_t>(done) * 2);
    s.position_ = pos + step * run;
    done += run;
  }
}

}  // namespace engine
