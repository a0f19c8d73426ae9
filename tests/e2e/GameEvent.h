#pragma once
// One line of the headless game's standard output.
#include <cstdint>
#include <string>
#include <string_view>

namespace e2e {

enum class GameEventKind { Episode, Line, Choice, Pick, Energy, OutOfEnergy, End, Title, Quit, Unknown };

struct GameEvent {
  GameEventKind kind = GameEventKind::Unknown;
  std::string raw;        // the line as printed, without its line break
  std::string episodeId;  // EPISODE, END
  std::string speaker;    // LINE (empty for narration)
  std::string text;       // LINE, CHOICE
  int32_t number = 0;     // CHOICE, PICK: the option's index
  int64_t before = 0;     // ENERGY
  int64_t after = 0;

  // "LINE Mara: ...", "ENERGY 300 -> 290", ...; anything else is Unknown.
  static GameEvent Parse(std::string_view line);
};

}  // namespace e2e
