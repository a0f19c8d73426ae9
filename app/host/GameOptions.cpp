/*
 * Turns the command line into a GameOptions value, or throws OptionError at the first thing it
 * cannot accept. Parse walks the arguments once, left to right, and hands values to small helpers
 * that check their form: whole numbers, comma lists, KEY:PATH pairs and event names. The folders
 * are settled only after the walk, so defaults from the environment or the executable's place
 * apply just where no option was given. A repeated option overwrites the earlier value, except the
 * two picture options, which add up.
 */
#include "app/host/GameOptions.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>

namespace Lanternfall::App {

namespace {

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, and a stop
// before the end, as in "12x", is refused like a value out of range. With the default max the
// result fits an int, which the casts at the callers rely on.
int64_t Number(const std::string& option, const std::string& text, int64_t min,
               int64_t max = std::numeric_limits<int>::max()) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || value < min || value > max) {
    throw OptionError{option + ": \"" + text + "\" is not a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max)};
  }
  return value;
}

std::vector<int> Choices(const std::string& list) {
  std::vector<int> out;
  // An empty list means no choices. Past this point each part must be a number, so "1,0" gives {1,
  // 0} while "1," fails on its empty last part.
  if (list.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    out.push_back(static_cast<int>(Number("--choices", part, 0)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// "KEY:PATH", split at the first colon.
std::pair<std::string, std::filesystem::path> KeyAndPath(const std::string& option, const std::string& value) {
  // Only the first colon splits, so a path may hold more of them: "line:a:b.png" gives "line" and
  // "a:b.png".
  size_t colon = value.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) {
    throw OptionError{option + ": \"" + value + "\" is not of the form KEY:PATH"};
  }
  return {value.substr(0, colon), value.substr(colon + 1)};
}

ShotEvent Event(const std::string& name) {
  static const std::map<std::string, ShotEvent> events = {
      {"title", ShotEvent::Title}, {"line", ShotEvent::Line}, {"choice", ShotEvent::Choice}, {"end", ShotEvent::End}};
  auto it = events.find(name);
  if (it == events.end()) throw OptionError{"--screenshot-on: unknown event \"" + name + "\" (title, line, choice, end)"};
  return it->second;
}

}  // namespace

std::filesystem::path GameOptionsParser::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset.
  if (xdg && *xdg) return std::filesystem::path(xdg) / "lanternfall";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "lanternfall";
  return {};
}

std::filesystem::path GameOptionsParser::DefaultContentDir(const std::filesystem::path& executable) {
  return executable.parent_path() / "data";
}

GameOptions GameOptionsParser::Parse(const std::vector<std::string>& args, const std::filesystem::path& executable) {
  GameOptions options;
  bool dataSet = false, contentSet = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> inlineValue;
    // Splits "--name=Ann" at the first equals sign, so the value may contain others; "--name="
    // gives an empty value, not a missing one.
    if (size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = option.substr(eq + 1);
      option = option.substr(0, eq);
    }
    if (option == "--headless" || option == "--help" || option == "-h") {
      if (inlineValue) throw OptionError{option + " takes no value"};
      (option == "--headless" ? options.headless : options.help) = true;
      continue;
    }
    // Each call without an inline value moves i on to the next argument, so a branch calls this
    // once at most.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw OptionError{option + " needs a value"};
      return args[++i];
    };
    if (option == "--server") {
      options.serverUrl = value();
      if (options.serverUrl.rfind("http://", 0) != 0 && options.serverUrl.rfind("https://", 0) != 0) {
        throw OptionError{"--server: \"" + options.serverUrl + "\" is not an http:// or https:// address"};
      }
      while (options.serverUrl.size() > 8 && options.serverUrl.back() == '/') options.serverUrl.pop_back();
    } else if (option == "--data") {
      options.dataDir = value();
      dataSet = true;
    } else if (option == "--content") {
      options.contentDir = value();
      contentSet = true;
    } else if (option == "--choices") {
      options.choices = Choices(value());
    } else if (option == "--name") {
      options.name = value();
      if (options.name.empty()) throw OptionError{"--name: the name is empty"};
    } else if (option == "--screenshot") {
      auto [frame, path] = KeyAndPath(option, value());
      options.frameShots.push_back({Number(option, frame, 0, std::numeric_limits<int64_t>::max()), path});
    } else if (option == "--screenshot-on") {
      auto [event, path] = KeyAndPath(option, value());
      options.eventShots.push_back({Event(event), path});
    } else if (option == "--max-frames") {
      options.maxFrames = Number(option, value(), 1, std::numeric_limits<int64_t>::max());
    } else if (option == "--episodes") {
      options.episodes = static_cast<int>(Number(option, value(), 1));
    } else {
      throw OptionError{"unknown option \"" + args[i] + "\""};
    }
  }
  // The flags tell an option given empty, which is an error, from one not given, which takes the
  // default.
  if (dataSet && options.dataDir.empty()) throw OptionError{"--data: the folder is empty"};
  if (contentSet && options.contentDir.empty()) throw OptionError{"--content: the folder is empty"};
  if (!dataSet) {
    options.dataDir = DefaultDataDir();
    if (options.dataDir.empty()) throw OptionError{"no data folder: set --data, XDG_DATA_HOME or HOME"};
  }
  if (!contentSet) options.contentDir = DefaultContentDir(executable);
  return options;
}

}  // namespace Lanternfall::App
