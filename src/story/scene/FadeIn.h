#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/scene/ScreenFadeColor.h"

namespace Framework {

// Fades the scene in from a colour on the main camera; goes on when the fade ends.
class FadeIn : public Command {
 public:
  using FadeColor = ScreenFadeColor;

  FadeIn() = default;
  FadeIn(const FadeIn& other) = default;

  FadeColor fadeInColor() const { return m_FadeInColor; }
  float fadeTime() const { return m_fadeTime; }

  void OnEnter() override;
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override;
  bool GetBlock() const override { return true; }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_FadeInColor", &FadeIn::m_FadeInColor).Field("m_fadeTime", &FadeIn::m_fadeTime);
  }

 private:
  FadeColor m_FadeInColor = FadeColor::Black;
  float m_fadeTime = 2.4f;
};

}  // namespace Framework
