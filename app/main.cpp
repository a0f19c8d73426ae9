// lnf-game: the game, in a window or --headless (see GameOptions.h and
// `lnf-game --help`). Headless, stdout carries only the run's events.
#include <iostream>
#include <string>
#include <vector>

#include "app/host/GameBoot.h"
#include "app/host/GameHost.h"
#include "app/host/GameOptions.h"

int main(int argc, char** argv) {
  using namespace Lanternfall::App;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path executable;
  try {
    executable = std::filesystem::canonical("/proc/self/exe");
  } catch (const std::exception&) {
    executable = std::filesystem::absolute(argv[0]);
  }
  GameOptions options;
  try {
    options = GameOptionsParser::Parse(args, executable);
  } catch (const OptionError& e) {
    std::cerr << "lnf-game: " << e.message << "\n" << GameOptionsParser::kUsage;
    return 2;
  }
  if (options.help) {
    std::cout << GameOptionsParser::kUsage;
    return 0;
  }
  try {
    GameHost host(options, std::cout);
    host.Prepare();
    return host.Run(BootGame);
  } catch (const std::exception& e) {
    std::cerr << "lnf-game: " << e.what() << "\n";
    return 1;
  }
}
