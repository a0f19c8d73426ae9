#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/ScreenFade.h"
#include "engine/routine/RoutineHandle.h"

namespace Framework {

// The fade screen on a child object of the main camera: a picture over the
// whole screen, in front of everything, tinted with the red, green and blue of
// its colour and drawn with the fade alpha (the colour's own alpha is kept but
// never drawn). The component is enabled only while the screen is in use.
//
// A fade asked for while another runs takes its place and starts from the
// alpha the running one has reached, so the last request always wins.
class Fade : public engine::ScreenFade {
 public:
  // Hidden until a fade or Show.
  Fade() { set_visible(false); }
  Fade(const Fade& other) : engine::ScreenFade(other) {}

  // From covered to clear; a finished fade-in hides the screen.
  void FadeIn(float duration, engine::Color color, std::shared_ptr<engine::Texture> image);
  // From clear to covered; a finished fade-out stays covered.
  void FadeOut(float duration, engine::Color color, std::shared_ptr<engine::Texture> image);
  // Covered at once, with the plain white picture.
  void Show();
  void Hide();

  bool isFading() const { return m_IsFading; }
  bool isScreenOpaque() const { return visible(); }

 protected:
  void Awake() override;

 private:
  void StartFade(float from, float to, float duration, engine::Color color, std::shared_ptr<engine::Texture> image);
  engine::Routine FadeInternal(float from, float to, float duration);

  bool m_IsFading = false;
  engine::RoutineHandle m_Routine;
};

}  // namespace Framework
