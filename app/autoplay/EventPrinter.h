#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/host/GameOptions.h"

namespace Lanternfall::App {

// The headless run's own output: one event per line on its stream, nothing
// else. Texts are put on one line (line breaks become spaces) so a reader can
// split the output by lines.
class EventPrinter {
 public:
  explicit EventPrinter(std::ostream& out) : out_(out) {}

  void Episode(const std::string& episodeId);
  // An empty speaker for narration.
  void Line(const std::string& speaker, const std::string& text);
  void Choice(int index, const std::string& text);
  void Pick(int index);
  void Energy(int64_t before, int64_t after);
  void OutOfEnergy();
  void End(const std::string& episodeId);
  void Title();
  void Quit();

  int endedEpisodes() const { return endedEpisodes_; }
  bool outOfEnergy() const { return outOfEnergy_; }
  // The title has been shown after an episode's end.
  bool backAtTitle() const { return backAtTitle_; }

  // Told after each line, TITLE, LINE, CHOICE (once per menu) and END is written.
  std::function<void(ShotEvent)> onShotEvent;

 private:
  void Write(const std::string& line);
  static std::string OneLine(const std::string& text);

  std::ostream& out_;
  int endedEpisodes_ = 0;
  bool outOfEnergy_ = false;
  bool backAtTitle_ = false;
};

}  // namespace Lanternfall::App
