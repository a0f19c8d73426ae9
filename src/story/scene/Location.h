/*
 * Declares the command that changes the place, with its stored flags and fixed timings. The flags
 * are independent, and the coroutine behind OnEnter reads them to pick its steps. Null and empty
 * names are treated alike.
 */
#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/ILocationCommand.h"

namespace Framework {

// Changes the place: fades the old one out, loads and shows the new
// background, pans the camera in and fades the new place in.
class Location : public Command, public ILocationCommand {
 public:
  // Used when only the fade-in is set: a quick cut to black, so that there is something to fade in
  // from.
  static constexpr float fadeTimeMin = 0.1f;
  static constexpr float fadeTime = 2.4f;
  // Also the length of the final wait, so a value below fadeTime would let the story go on before
  // the fade-in ends.
  static constexpr float animationTime = 2.4f;

  Location() = default;
  Location(const Location& other) = default;

  Kestrix::BaseGame::Nullable<std::string> backgroundName() const override { return m_BackgroundName; }
  bool fadeOut() const { return m_FadeOut; }
  bool fadeIn() const { return m_FadeIn; }
  bool startAnimation() const { return m_StartAnimation; }
  const Kestrix::BaseGame::Nullable<std::string>& timeLineName() const { return m_TimeLineName; }
  virtual void SetResumeFlag() {}

  void OnEnter() override;
  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;
  bool GetBlock() const override { return true; }
  bool Find(const std::string& text) const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    // Each string is the name under which the field is described, separate from the C++ member it
    // points to.
    type.Field("m_BackgroundName", &Location::m_BackgroundName)
        .Field("m_FadeOut", &Location::m_FadeOut)
        .Field("m_FadeIn", &Location::m_FadeIn)
        .Field("m_StartAnimation", &Location::m_StartAnimation)
        .Field("m_TimeLineName", &Location::m_TimeLineName);
  }

 private:
  engine::Routine ChangeLocation();
  // Only the presence of the name matters here; the player plays whatever timeline it already
  // holds.
  bool hasTimeLine() const { return !m_TimeLineName.value_or("").empty(); }

  Kestrix::BaseGame::Nullable<std::string> m_BackgroundName;
  bool m_FadeOut = true;
  bool m_FadeIn = true;
  bool m_StartAnimation = true;
  Kestrix::BaseGame::Nullable<std::string> m_TimeLineName;
};

}  // namespace Framework
