#pragma once
#include "engine/core/Component.h"

namespace Framework {

// The main camera's timeline player: the scene commands only play and pause
// whatever timeline it holds. Nothing is drawn.
class TimelinePlayer : public engine::Component {
 public:
  enum class State { Stopped, Playing, Paused };

  TimelinePlayer() = default;
  TimelinePlayer(const TimelinePlayer& other) : engine::Component(other) {}

  void Play() { m_State = State::Playing; }
  void Pause() { m_State = State::Paused; }
  void Stop() { m_State = State::Stopped; }
  State state() const { return m_State; }

 private:
  State m_State = State::Stopped;
};

}  // namespace Framework
