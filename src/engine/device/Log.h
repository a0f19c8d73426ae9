#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Exception, Assert };

// The engine's log; any thread may write to it. The switch silences the output
// only: listeners (the exception-trap reporter) hear every line, since the game
// turns the output off at start-up and still wants its traps.
class Log {
 public:
  using Output = std::function<void(LogLevel level, std::string_view message)>;
  // Called on the thread that logged, outside the log's locks.
  using Listener =
      std::function<void(LogLevel level, std::string_view message, std::string_view stackTrace)>;

  static void Write(LogLevel level, std::string_view message, std::string_view stackTrace = {});
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  // A condition the code relies on did not hold.
  static void Assert(std::string_view message) { Write(LogLevel::Assert, message); }
  // An exception that escaped game code; stackTrace says where it was caught.
  static void Exception(std::string_view message, std::string_view stackTrace) {
    Write(LogLevel::Exception, message, stackTrace);
  }

  static void SetEnabled(bool enabled);
  static bool enabled();
  // Whether a line of this level reaches the output or some listener, so a caller
  // can skip building a costly line that no one would read.
  static bool IsHeard(LogLevel level);
  // Replaces the output (standard error by default); null restores the default.
  static void SetOutput(Output output);
  // The listener hears lines of level least and above.
  static int AddListener(Listener listener, LogLevel least = LogLevel::Debug);
  static void RemoveListener(int id);

  static const char* LevelName(LogLevel level);
};

}  // namespace engine
