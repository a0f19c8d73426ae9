/*
 * Declares the story command behind both music and one-shot effects. One set of fields serves the
 * two cases, and m_isOneShot decides how OnEnter reads them.
 */
#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IMusicPlay.h"

namespace Framework {

// Plays music by name (tracked until stopped) or a one-shot sound effect.
class PlayMusic : public Command, public IMusicPlay {
 public:
  PlayMusic() = default;
  PlayMusic(const PlayMusic& other) = default;

  Kestrix::BaseGame::Nullable<std::string> eventName() const override { return Event; }
  bool isOneShot() const override { return m_isOneShot; }
  // The bank the asset loader loads for this command.
  Kestrix::BaseGame::Nullable<std::string> SoundBankToLoad() const { return Event; }
  float fadeInTime() const { return m_fadeInTime; }
  // Milliseconds.
  float delayTime() const { return m_delayTime; }

  void OnEnter() override;
  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    // These names are strings of their own, without the members' m_ prefix, so renaming a member
    // does not change them.
    type.Field("Event", &PlayMusic::Event)
        .Field("isOneShot", &PlayMusic::m_isOneShot)
        .Field("fadeInTime", &PlayMusic::m_fadeInTime)
        .Field("delayTime", &PlayMusic::m_delayTime);
  }

 private:
  Kestrix::BaseGame::Nullable<std::string> Event;
  bool m_isOneShot = false;
  // A fade-in time for music; for a one-shot, OnEnter passes it as the place in the sound to start
  // from.
  float m_fadeInTime = 0;
  // Read by OnEnter for one-shots alone, and scaled by 0.001 to seconds there.
  float m_delayTime = 0;
};

}  // namespace Framework
