#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/device/Log.h"

namespace Lanternfall::Platform {

// The analytics facade: starts the services session at start-up, reports the
// start of play, the player's game modes (every saved story step) and the end
// of a play period (the app closing, 300 s without input, an assertion in the
// log). Lives on an object of its own that survives scene loads.
class Pollex : public engine::Component {
 public:
  enum class State { Invaild = 0, Initialized = 1, GameStart = 2 };
  enum class GameMode { Tutorial = 0, Chapter = 1, WatchAds = 2 };

  // Seconds without any key, button or touch that end a play period.
  static constexpr float NoActivityTimeout = 300.0f;
  // Log types in the platform's numbering, as the log hook receives them.
  static constexpr int LogTypeError = 0;
  static constexpr int LogTypeAssert = 1;
  static constexpr int LogTypeWarning = 2;
  static constexpr int LogTypeLog = 3;
  static constexpr int LogTypeException = 4;

  // The facade; made on an object named "Pollex" when there is none.
  static Pollex& Instance();

  void Initialize(const std::string& applicationId);
  // "mobile.start", then state GameStart and one more no-activity watch.
  void SendEventStartGame();

  // Game-mode events: sent only in state GameStart, dropped otherwise.
  void SendEventGameModeChapter(int32_t chapter, int32_t scene, int32_t phrase);
  void SendEventGameModeTutorial(int32_t scene, int32_t phrase);
  void SendEventGameModeWatchAds();
  void SendEventGameModeMiniGame(int32_t energy);
  void SendEventGameModelSecretSceneUnlock(int32_t pay);
  void SendEventGameModelBeInvited(const std::string& referCode);
  void SendEventGameModelShare(const std::string& referCode);

  bool StateCheck() const { return state_ == State::GameStart; }
  void CheckThenDo(const std::function<void()>& action);
  void HandleNoActivity(float timeout);
  // Hears every log message; an assertion in state GameStart ends the play period.
  void HandleCrash(std::string_view condition, std::string_view stackTrace, int type);

  State state() const { return state_; }
  // The engine's log level in the platform's numbering.
  static int LogType(engine::LogLevel level);

 protected:
  void Awake() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  engine::Routine DoHandlNoActivity(float timeout);
  // Any key or button held, or a finger on the screen, in this frame.
  static bool AnyInput();

  static inline engine::Handle<Pollex> instance;
  State state_ = State::Invaild;
  int logListener_ = 0;
};

}  // namespace Lanternfall::Platform
