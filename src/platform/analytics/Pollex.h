#pragma once
#include <string>

namespace Lanternfall::Platform {

// The analytics facade, as far as start-up and the title use it.
class Pollex {
 public:
  enum class State { Invaild = 0, Initialized = 1, GameStart = 2 };

  static Pollex& Instance();

  // Configures the session keeper with the services application id.
  void Initialize(const std::string& applicationId);
  // The first call moves the state on to GameStart.
  void SendEventStartGame();

  State state() const { return state_; }
  void Reset() { state_ = State::Invaild; }

 private:
  State state_ = State::Invaild;
};

}  // namespace Lanternfall::Platform
