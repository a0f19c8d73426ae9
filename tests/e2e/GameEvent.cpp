/*
 * Turns a printed line into a typed event by trying known forms one after another. A line that
 * fits none, or whose numbers do not parse, stays Unknown but keeps its raw text.
 */
#include "GameEvent.h"

#include <charconv>

namespace e2e {
namespace {

// Shortens the text only on a match. A text shorter than the prefix simply does not match.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// The whole text must be a number in range: "-5" passes, while "12x", "+5" and an overflow fail.
// The output may have been written even on failure, so callers use it only after success.
template <class T>
bool Number(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

GameEvent GameEvent::Parse(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  GameEvent event;
  event.raw = std::string(line);
  std::string_view rest = line;
  auto as = [&](GameEventKind kind) {
    event.kind = kind;
    return event;
  };
  if (rest == "TITLE") return as(GameEventKind::Title);
  if (rest == "QUIT") return as(GameEventKind::Quit);
  if (rest == "OUT OF ENERGY") return as(GameEventKind::OutOfEnergy);
  if (TakePrefix(rest, "EPISODE ") && !rest.empty()) {
    event.episodeId = std::string(rest);
    return as(GameEventKind::Episode);
  }
  // An "EPISODE " without an id has already lost its prefix here, so each form starts again from
  // the full line.
  rest = line;
  if (TakePrefix(rest, "END ") && !rest.empty()) {
    event.episodeId = std::string(rest);
    return as(GameEventKind::End);
  }
  rest = line;
  if (TakePrefix(rest, "LINE ")) {
    // Names never hold ": ", texts may.
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return event;
    event.speaker = std::string(rest.substr(0, colon));
    std::string_view text = rest.substr(colon + 1);
    TakePrefix(text, " ");
    event.text = std::string(text);
    return as(GameEventKind::Line);
  }
  rest = line;
  if (TakePrefix(rest, "CHOICE ")) {
    const size_t space = rest.find(' ');
    int32_t number = 0;
    // Without a space the whole rest is the number, so a choice may lack a text.
    if (!Number(rest.substr(0, space), number)) return event;
    event.number = number;
    if (space != std::string_view::npos) event.text = std::string(rest.substr(space + 1));
    return as(GameEventKind::Choice);
  }
  rest = line;
  if (int32_t number = 0; TakePrefix(rest, "PICK ") && Number(rest, number)) {
    event.number = number;
    return as(GameEventKind::Pick);
  }
  rest = line;
  if (TakePrefix(rest, "ENERGY ")) {
    const size_t arrow = rest.find(" -> ");
    if (arrow == std::string_view::npos) return event;
    int64_t before = 0, after = 0;
    // The arrow with its spaces is four characters long: "300 -> 290" yields 300 and 290.
    if (Number(rest.substr(0, arrow), before) && Number(rest.substr(arrow + 4), after)) {
      event.before = before;
      event.after = after;
      return as(GameEventKind::Energy);
    }
  }
  return event;
}

}  // namespace e2e
