#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IMusicStop.h"

namespace Framework {

// Stops music by name (nothing when it is not playing); goes on at once.
class StopMusic : public Command, public IMusicStop {
 public:
  StopMusic() = default;
  StopMusic(const StopMusic& other) = default;

  Kestrix::BaseGame::Nullable<std::string> eventName() const override { return Event; }
  float fadeOutTime() const { return m_fadeOutTime; }

  void OnEnter() override;
  std::string GetSummary() const override;
  // Against the music the story has playing at this command.
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("Event", &StopMusic::Event).Field("fadeOutTime", &StopMusic::m_fadeOutTime);
  }

 private:
  Kestrix::BaseGame::Nullable<std::string> Event;
  float m_fadeOutTime = 0;
};

}  // namespace Framework
