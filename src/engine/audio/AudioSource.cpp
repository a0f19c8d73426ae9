/*
 * Keeps the settings and playback state of one sound; it renders nothing itself. Play, Pause and
 * the rest only change state_, position_ and startFrame_, which AudioSystem reads and moves on as
 * it renders blocks. Enabling sets system_ and registers the source, and that pointer doubles as
 * the test for being enabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Log.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      outputGroup_(other.outputGroup_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
  // system_ is null if the source was disabled or the audio system was destroyed first.
  if (system_) system_->Remove(this);
}

void AudioSource::OnEnable() {
  system_ = &AudioSystem::Current();
  system_->Add(this);
  // Must follow the lines above, since CanPlay refuses while system_ is null.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Assigning the clip it already has leaves playback undisturbed.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  Stop();
}

void AudioSource::SetVolume(float volume) {
  // Clamp would let a NaN through, as its comparisons with one are false.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
  if (std::isnan(pitch)) {
    Log::Error("Audio source '" + name() + "': pitch must be a number");
    return;
  }
  pitch_ = std::clamp(pitch, 0.0f, 3.0f);
}

bool AudioSource::isPlaying() const {
  return state_ == State::Playing || state_ == State::Scheduled;
}

double AudioSource::time() const {
  return clip_ ? position_ / clip_->frequency() : 0.0;
}

void AudioSource::SetTime(double seconds) {
  if (!clip_) {
    Log::Error("Audio source '" + name() + "' has no clip to set the time of");
    return;
  }
  // Written as a negated range so that NaN is refused too.
  if (!(seconds >= 0.0 && seconds <= clip_->length())) {
    Log::Error("Audio source '" + name() + "': time " + std::to_string(seconds) +
               " lies outside clip '" + clip_->name() + "' of " + std::to_string(clip_->length()) +
               " s");
    return;
  }
  position_ = seconds * clip_->frequency();
}

int64_t AudioSource::timeSamples() const { return static_cast<int64_t>(position_); }

void AudioSource::SetTimeSamples(int64_t samples) {
  // The clip's full length is accepted: the next rendered block then ends the source, or wraps it
  // to 0 when it loops.
  if (!clip_ || samples < 0 || samples > clip_->samples()) {
    Log::Error("Audio source '" + name() + "': sample " + std::to_string(samples) +
               " lies outside its clip");
    return;
  }
  position_ = static_cast<double>(samples);
}

bool AudioSource::CanPlay(const char* what) {
  if (!system_) {
    Log::Warning(std::string(what) + ": audio source '" + name() + "' is disabled and cannot play");
    return false;
  }
  if (!clip_) {
    Log::Warning(std::string(what) + ": audio source '" + name() + "' has no clip");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  // Only a running or scheduled source rewinds; a paused one goes on from its position.
  if (isPlaying()) position_ = 0.0;
  state_ = State::Playing;
}

void AudioSource::PlayScheduled(double time) {
  if (!std::isfinite(time)) {
    Log::Error("PlayScheduled: audio source '" + name() + "' was given a time that is not a number");
    return;
  }
  if (!CanPlay("PlayScheduled")) return;
  if (isPlaying()) position_ = 0.0;
  const int64_t now = system_->framesRendered();
  const double frame = std::round(time * system_->outputRate());
  // Far beyond any run; kept clear of the frame counter's overflow.
  constexpr double kFarFuture = 4.0e18;
  // At 48000 Hz a time of 1.5 gives frame 72000. The range is tested before the cast because
  // converting a double too large for int64_t is undefined. A source that was playing falls silent
  // until this frame comes.
  startFrame_ = frame <= static_cast<double>(now) ? now
                : frame >= kFarFuture             ? static_cast<int64_t>(kFarFuture)
                                                  : static_cast<int64_t>(frame);
  state_ = State::Scheduled;
}

void AudioSource::Stop() { StopVoice(); }

void AudioSource::StopVoice() {
  state_ = State::Stopped;
  position_ = 0.0;
}

void AudioSource::Pause() {
  // startFrame_ is not consulted again, so UnPause on a source paused while scheduled starts it
  // with the next block.
  if (isPlaying()) state_ = State::Paused;
}

void AudioSource::UnPause() {
  // The state is tested first, so calling this on a source that is not paused logs no warning.
  if (state_ == State::Paused && CanPlay("UnPause")) state_ = State::Playing;
}

}  // namespace engine
