/*
 * Starts the game as a child process, turns its standard output into events as it arrives and
 * records how it ended. Run builds the arguments, spawns the child with its output on a pipe,
 * reads until the pipe closes, the time limit passes or a chosen line is reached, and then waits
 * for the process. Error output goes straight to a log file, which Transcript reads back when a
 * failure has to be explained.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

std::vector<GameEvent> GameRun::Of(GameEventKind kind) const {
  std::vector<GameEvent> out;
  for (const auto& event : events)
    if (event.kind == kind) out.push_back(event);
  return out;
}

// Reads the log at the time of the call. Only its last bytes are kept, marked with leading dots; a
// log that cannot be opened counts as empty.
std::string GameRun::Transcript(size_t errorTailBytes) const {
  std::ostringstream out;
  out << "command:";
  for (const auto& arg : args) out << " " << arg;
  out << "\nexit " << exitCode << ", signal " << signal << (timedOut ? ", timed out" : "")
      << (killedAtLine ? ", killed at a line" : "") << ", " << wallSeconds << " s\nstdout:\n";
  for (const auto& event : events) out << "  " << event.raw << "\n";
  std::ifstream in(errorLog, std::ios::binary);
  std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (errors.size() > errorTailBytes) errors = "..." + errors.substr(errors.size() - errorTailBytes);
  out << "stderr (" << errorLog.string() << "):\n" << errors;
  return out.str();
}

std::filesystem::path GameProcess::Executable() {
  // LNF_E2E_GAME plays another build of the game against this harness.
  const char* chosen = std::getenv("LNF_E2E_GAME");
  // An empty variable counts as unset and falls back to the built-in path.
  std::filesystem::path exe = chosen && *chosen ? chosen : LNF_GAME_EXE;
  std::error_code ec;
  // The error code form keeps a bad path from throwing; anything that is not a regular file
  // becomes an empty path.
  return !exe.empty() && std::filesystem::is_regular_file(exe, ec) ? exe : std::filesystem::path();
}

// Settings left unset add no argument, so the game's own defaults apply. Choices 1, 0 and 2 become
// the single argument "1,0,2". Extra arguments come last.
std::vector<std::string> GameProcess::Arguments(const GameRunOptions& options) {
  const auto exe = options.executable.empty() ? Executable() : options.executable;
  std::vector<std::string> args{exe.string(), "--headless", "--server", options.serverUrl,
                                "--data", options.dataDir.string()};
  if (!options.contentDir.empty()) args.insert(args.end(), {"--content", options.contentDir.string()});
  if (!options.choices.empty()) {
    std::string list;
    for (int32_t choice : options.choices) list += (list.empty() ? "" : ",") + std::to_string(choice);
    args.insert(args.end(), {"--choices", list});
  }
  if (options.episodes) args.insert(args.end(), {"--episodes", std::to_string(*options.episodes)});
  if (options.maxFrames) args.insert(args.end(), {"--max-frames", std::to_string(*options.maxFrames)});
  if (!options.name.empty()) args.insert(args.end(), {"--name", options.name});
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  return args;
}

GameRun GameProcess::Run(const GameRunOptions& options) {
  GameRun run;
  run.args = Arguments(options);
  // Arguments passes a missing executable on as an empty first entry, which is caught here before
  // anything is created.
  if (run.args.front().empty()) throw std::runtime_error("lnf-game is not built");
  std::filesystem::create_directories(options.dataDir);
  // Beside the data folder, so a second run over the same folder keeps the first one's log.
  run.errorLog = options.dataDir.parent_path() /
                 (options.dataDir.filename().string() + "-stderr-" + std::to_string(getpid()) + "-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log");

  int out[2];
  // Both pipe ends close when the child starts its program. The copy placed on its standard output
  // does not inherit that flag and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, run.errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  // These pointers lead into run.args, which must not change until the spawn is done.
  for (auto& arg : run.args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const auto started = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy has to go, or the pipe would stay open after the child exits and the read
  // loop would not see its end.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    // posix_spawn returns its error number directly, so errno is not consulted.
    throw std::runtime_error(std::string("cannot start lnf-game: ") + std::strerror(spawned));
  }

  const auto deadline = started + options.wallLimit;
  std::string pending;
  int32_t lines = 0;
  bool open = true;
  auto kill9 = [&] {
    // A process that no longer exists is accepted, as the aim is already reached.
    if (kill(pid, SIGKILL) != 0 && errno != ESRCH) throw std::runtime_error("cannot kill lnf-game");
  };
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      kill9();
      break;
    }
    pollfd watch{out[0], POLLIN, 0};
    // Waits a second at most before the deadline is looked at again: with 2500 ms left it waits
    // 1000, with 300 left it waits 300.
    const int ready = poll(&watch, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the output. A failed read ends the loop in the same way.
    if (got <= 0) {
      open = false;
    } else {
      pending.append(buffer, static_cast<size_t>(got));
    }
    // A read may stop in the middle of a line or bring several. Complete lines are taken off the
    // front and a partial one waits for the next read.
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      run.events.push_back(GameEvent::Parse(std::string_view(pending).substr(0, end)));
      pending.erase(0, end + 1);
      // Only spoken lines count towards the limit, so with a limit of 2 any choices or energy
      // events in between do not bring the kill forward.
      if (run.events.back().kind == GameEventKind::Line && options.killAtLine && ++lines == *options.killAtLine) {
        // Nothing after the kill counts as this run's events: the game may
        // have printed more before it died (kept apart, below).
        run.killedAtLine = true;
        kill9();
        open = false;
        // Later lines from the same read stay in pending and are sorted out after the process is
        // dead.
        break;
      }
    }
  }
  // The last line may lack its line break. After a kill the remainder belongs to the later output
  // instead.
  if (!pending.empty() && !run.killedAtLine) run.events.push_back(GameEvent::Parse(pending));
  if (!run.killedAtLine) close(out[0]);

  int status = 0;
  rusage usage{};
  // Its output closed, but it may still hang on its way out.
  for (;;) {
    // Polled without blocking so that the deadline still applies. This call also delivers the
    // resource usage along with the status.
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("cannot wait for lnf-game");
    // The flag keeps a process that was already killed for time from being killed on every round.
    if (std::chrono::steady_clock::now() >= deadline && !run.timedOut) {
      run.timedOut = true;
      kill9();
    }
    usleep(5000);
  }
  if (run.killedAtLine) {
    // Dead now, so what it printed is all in the pipe; a child of its own
    // may keep the pipe open, so only what is there is read.
    for (;;) {
      pollfd watch{out[0], POLLIN, 0};
      // A timeout of zero asks only what is there now and does not wait for more.
      if (poll(&watch, 1, 0) <= 0 || !(watch.revents & POLLIN)) break;
      char buffer[4096];
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      pending.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    // Starts with what was left over at the kill. A final piece without a line break is dropped,
    // as the kill may have cut it short.
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      run.printedAfterKill.push_back(GameEvent::Parse(std::string_view(pending).substr(0, end)));
      pending.erase(0, end + 1);
    }
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Linux gives this value in kilobytes.
  run.peakResidentKb = usage.ru_maxrss;
  // A process either exits or dies from a signal, so one of the two fields keeps its initial
  // value.
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace e2e
