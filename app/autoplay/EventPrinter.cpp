/*
 * Turns each event into one line that opens with its keyword, and keeps the episode count and the
 * two flags by which the host decides that a run is over.
 */
#include "app/autoplay/EventPrinter.h"

namespace Lanternfall::App {

std::string EventPrinter::OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair is one break: "a\r\nb" becomes "a b" with a single space.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void EventPrinter::Write(const std::string& line) {
  // Flushed per event: a reader of a pipe sees each one as it happens.
  out_ << line << '\n' << std::flush;
}

void EventPrinter::Episode(const std::string& episodeId) { Write("EPISODE " + OneLine(episodeId)); }

void EventPrinter::Line(const std::string& speaker, const std::string& text) {
  Write("LINE " + OneLine(speaker) + ": " + OneLine(text));
  if (onShotEvent) onShotEvent(ShotEvent::Line);
}

// Does not call onShotEvent; the caller does so once after a menu's last option.
void EventPrinter::Choice(int index, const std::string& text) {
  Write("CHOICE " + std::to_string(index) + " " + OneLine(text));
}

void EventPrinter::Pick(int index) { Write("PICK " + std::to_string(index)); }

void EventPrinter::Energy(int64_t before, int64_t after) {
  Write("ENERGY " + std::to_string(before) + " -> " + std::to_string(after));
}

void EventPrinter::OutOfEnergy() {
  // The flag is never cleared, so repeated shop openings give one line.
  if (outOfEnergy_) return;
  outOfEnergy_ = true;
  Write("OUT OF ENERGY");
}

void EventPrinter::End(const std::string& episodeId) {
  ++endedEpisodes_;
  Write("END " + OneLine(episodeId));
  if (onShotEvent) onShotEvent(ShotEvent::End);
}

void EventPrinter::Title() {
  // The title at launch comes before any ended episode and so does not count as a return.
  if (endedEpisodes_ > 0) backAtTitle_ = true;
  Write("TITLE");
  if (onShotEvent) onShotEvent(ShotEvent::Title);
}

void EventPrinter::Quit() { Write("QUIT"); }

}  // namespace Lanternfall::App
