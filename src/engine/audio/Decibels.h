#pragma once

namespace engine {

// Mixer levels in decibels. -80 dB and below is silence; +20 dB is the top of a fader.
struct Decibels {
  static constexpr float kSilent = -80.0f;
  static constexpr float kMax = 20.0f;

  // A value that is not a number or infinite becomes silence, so a bad settings
  // value never reaches the mix as noise; others are held inside the fader's range.
  static float Sanitize(float db);
  // 10^(dB/20); exactly 0 at -80 dB and below.
  static float ToGain(float db);
};

}  // namespace engine
