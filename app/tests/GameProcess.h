#pragma once
// Runs the built lnf-game as a player's shell would, its stdout kept (one
// event a line) and its log dropped.
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

struct GameRun {
  int code = -1;
  std::string out;
  std::vector<std::string> events() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

inline GameRun RunGame(const std::string& args) {
  GameRun run;
  FILE* pipe = popen((std::string(LNF_GAME_EXE) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace app_test
