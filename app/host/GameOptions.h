#pragma once
// The game executable's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Lanternfall::App {

// The events a picture can be taken at.
enum class ShotEvent { Title, Line, Choice, End };

struct FrameShot {
  int64_t frame = 0;
  std::filesystem::path path;
};

struct EventShot {
  ShotEvent event = ShotEvent::Title;
  std::filesystem::path path;
};

struct GameOptions {
  bool headless = false;
  // Empty: a local game server starts in-process.
  std::string serverUrl;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::vector<int> choices;
  std::string name = "Robin";
  std::vector<FrameShot> frameShots;
  std::vector<EventShot> eventShots;
  int64_t maxFrames = 2000000;
  // None: the whole season, then the title, then quit.
  std::optional<int> episodes;
  bool help = false;
};

// A command line the game cannot run with.
struct OptionError {
  std::string message;
};

class GameOptionsParser {
 public:
  static constexpr const char* kUsage =
      "usage: lnf-game [--headless] [--server URL] [--data DIR] [--content DIR]\n"
      "                [--choices LIST] [--name TEXT] [--screenshot FRAME:PATH]...\n"
      "                [--screenshot-on title|line|choice|end:PATH]... [--max-frames N]\n"
      "                [--episodes N]\n";

  // The defaults: data from the environment (XDG_DATA_HOME, else HOME),
  // content beside the executable. Throws OptionError.
  static GameOptions Parse(const std::vector<std::string>& args, const std::filesystem::path& executable);

  // "$XDG_DATA_HOME/lanternfall", else "$HOME/.local/share/lanternfall";
  // empty when neither is set.
  static std::filesystem::path DefaultDataDir();
  // The "data" folder beside the executable: the game's read-only data.
  static std::filesystem::path DefaultContentDir(const std::filesystem::path& executable);
};

}  // namespace Lanternfall::App
