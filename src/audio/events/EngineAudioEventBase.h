#pragma once
#include "engine/core/Component.h"

namespace Vantorel::Audio {

// A playable sound of a bank: a small template object that the request player
// copies for every request and that destroys itself once it has stopped.
class EngineAudioEventBase : public engine::Component {
 public:
  // Seconds; the event's own fades. A stop request may replace fadeOutTime on a
  // live instance.
  float fadeInTime = 0.0f;
  float fadeOutTime = 0.0f;

  virtual bool IsOneShot() const = 0;
  // Seconds.
  virtual float Length() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsMute() const = 0;
  virtual void SetIsMute(bool mute) = 0;
  // 0..1.
  virtual float Volume() const = 0;
  virtual void SetVolume(float volume) = 0;
  // Playback position in seconds.
  virtual float Time() const = 0;
  virtual void SetTime(float seconds) = 0;
  virtual void Play(bool fadeIn) = 0;
  // Starts at that time of the audio clock, without a fade.
  virtual void PlayScheduled(double time) = 0;
  virtual void Stop(bool fadeOut) = 0;

 protected:
  EngineAudioEventBase() = default;
  EngineAudioEventBase(const EngineAudioEventBase& other)
      : Component(other), fadeInTime(other.fadeInTime), fadeOutTime(other.fadeOutTime) {}
};

}  // namespace Vantorel::Audio
