// The headless season in-process, run by hand (never in CI):
//   build/bench/season_bench [choices, default 0,1]
// It plays the sample season once from launch to the title on the virtual
// clock at 1/60 s frames, over a fresh data folder, against the game's own
// in-process local server, exactly as `lnf-game --headless` does. The game's
// managers live once per process, so a second season wants a second run of
// the program.
//
// Prints the simulated time (frames / 60) against the wall time of the whole
// run (start-up, frames and shut-down) and their ratio; the game logic's time per frame (the engine's frame from
// its input phase to its end; the host's waits between frames for the network
// and for background work, which a real clock spends drawing, are left out),
// median, 99th percentile and worst; and the peak resident memory of the process
// (game and server together).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/GameBoot.h"
#include "app/host/GameHost.h"
#include "app/host/GameOptions.h"
#include "engine/core/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RunFigures {
  int exitCode = 0;
  int64_t frames = 0;
  double wallSeconds = 0;
  double prepareSeconds = 0;
  double teardownSeconds = 0;
  std::vector<double> frameMs;
  size_t lines = 0;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[at];
}

int64_t PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::vector<int> ParseChoices(const std::string& text) {
  std::vector<int> choices;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) choices.push_back(std::atoi(item.c_str()));
  return choices;
}

RunFigures PlaySeason(const std::filesystem::path& dataDir, const std::vector<int>& choices) {
  Lanternfall::App::GameOptions options;
  options.headless = true;
  options.dataDir = dataDir;
  // What lnf-game reads by default: the build's content beside the executable.
  options.contentDir = Lanternfall::App::GameOptionsParser::DefaultContentDir(LNF_GAME_EXE);
  options.choices = choices;
  std::ostringstream events;
  RunFigures figures;
  figures.frameMs.reserve(1 << 16);
  Clock::time_point frameStart{};
  auto host = std::make_unique<Lanternfall::App::GameHost>(options, events);
  const auto preparing = Clock::now();
  host->Prepare();
  const auto started = Clock::now();
  figures.prepareSeconds = std::chrono::duration<double>(started - preparing).count();
  figures.exitCode = host->Run([&](Lanternfall::App::GameHost& h) {
    h.engine().onInput.Add([&] { frameStart = Clock::now(); });
    h.engine().onEndOfFrame.Add([&] {
      figures.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    });
    return Lanternfall::App::BootGame(h);
  });
  figures.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  figures.frames = host->frame();
  const auto tearing = Clock::now();
  host.reset();
  figures.teardownSeconds = std::chrono::duration<double>(Clock::now() - tearing).count();
  const std::string printed = events.str();
  for (size_t at = printed.find("LINE "); at != std::string::npos; at = printed.find("LINE ", at + 1))
    if (at == 0 || printed[at - 1] == '\n') ++figures.lines;
  return figures;
}

void Report(const char* name, const RunFigures& f) {
  const double simulated = static_cast<double>(f.frames) / 60.0;
  std::printf("%-6s exit %d, %zu lines, %lld frames: %.1f s simulated in %.3f s, %.0fx real time; "
              "frame median %.4f ms, p99 %.4f ms, worst %.3f ms, all frames %.3f s\n",
              name, f.exitCode, f.lines, static_cast<long long>(f.frames), simulated, f.wallSeconds,
              f.wallSeconds > 0 ? simulated / f.wallSeconds : 0.0, Percentile(f.frameMs, 0.5),
              Percentile(f.frameMs, 0.99), f.frameMs.empty() ? 0.0 : *std::max_element(f.frameMs.begin(), f.frameMs.end()),
              std::accumulate(f.frameMs.begin(), f.frameMs.end(), 0.0) / 1000.0);
  std::printf("%-6s before the run (folders, server) %.3f s, after it (the host's shut-down) %.3f s\n", name,
              f.prepareSeconds, f.teardownSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> choices = ParseChoices(argc > 1 ? argv[1] : "0,1");
  std::random_device device;
  const auto root = std::filesystem::temp_directory_path() / ("lnf-season-bench-" + std::to_string(device()));
  int code = 0;
  try {
    const RunFigures run = PlaySeason(root, choices);
    Report("season", run);
    if (run.exitCode != 0) code = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "season_bench: %s\n", e.what());
    code = 1;
  }
  std::printf("peak resident memory %.1f MB (game and in-process server)\n",
              static_cast<double>(PeakResidentKb()) / 1024.0);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return code;
}
