#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/scene/ScreenFadeColor.h"

namespace Framework {

// Fades the scene out to a colour on the main camera; goes on when the fade ends.
class FadeOut : public Command {
 public:
  using FadeColor = ScreenFadeColor;

  FadeOut() = default;
  FadeOut(const FadeOut& other) = default;

  FadeColor fadeOutColor() const { return m_FadeOutColor; }
  float fadeTime() const { return m_fadeTime; }

  void OnEnter() override;
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override;
  bool GetBlock() const override { return true; }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_FadeOutColor", &FadeOut::m_FadeOutColor).Field("m_fadeTime", &FadeOut::m_fadeTime);
  }

 private:
  FadeColor m_FadeOutColor = FadeColor::Black;
  float m_fadeTime = 2.4f;
};

}  // namespace Framework
