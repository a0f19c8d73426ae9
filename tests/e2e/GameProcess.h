#pragma once
// lnf-game --headless as a child process: its standard output read event by
// event, its error output kept in a file, a SIGKILL on the N-th line read,
// and a wall-clock bound after which it is killed as hung.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameEvent.h"

namespace e2e {

struct GameRunOptions {
  // Empty: the built lnf-game.
  std::filesystem::path executable;
  std::string serverUrl;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;  // empty: the game's default
  std::vector<int32_t> choices;
  std::optional<int32_t> episodes;
  std::optional<int64_t> maxFrames;
  std::string name;  // empty: the game's default
  // SIGKILL as soon as this many LINE events were read.
  std::optional<int32_t> killAtLine;
  std::chrono::seconds wallLimit{180};
  std::vector<std::string> extraArgs;
};

struct GameRun {
  std::vector<std::string> args;
  std::vector<GameEvent> events;
  int exitCode = -1;  // -1 unless it exited
  int signal = 0;     // the signal that ended it
  bool killedAtLine = false;
  // What a game killed at a line had printed before it died, after that line
  // (its output is flushed line by line, so all it showed is here).
  std::vector<GameEvent> printedAfterKill;
  bool timedOut = false;
  double wallSeconds = 0;
  int64_t peakResidentKb = 0;
  std::filesystem::path errorLog;

  std::vector<GameEvent> Of(GameEventKind kind) const;
  size_t Count(GameEventKind kind) const { return Of(kind).size(); }
  bool CleanEnd() const { return exitCode == 0 && !events.empty() && events.back().kind == GameEventKind::Quit; }
  // The command line, what it printed and the tail of its error output, for failure messages.
  std::string Transcript(size_t errorTailBytes = 4000) const;
};

class GameProcess {
 public:
  // The built executable (or the one LNF_E2E_GAME names); empty when there is none.
  static std::filesystem::path Executable();
  static std::vector<std::string> Arguments(const GameRunOptions& options);
  // Runs to its end (or the kill, or the wall limit). Throws std::runtime_error when it cannot start.
  static GameRun Run(const GameRunOptions& options);
};

}  // namespace e2e
