#include "stage/camera/Fade.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/gfx/Texture.h"
#include "engine/time/Time.h"

namespace Framework {

void Fade::Awake() {
  if (!m_IsFading && !visible()) SetEnabled(false);
}

void Fade::FadeIn(float duration, engine::Color color, std::shared_ptr<engine::Texture> image) {
  StartFade(1, 0, duration, color, std::move(image));
}

void Fade::FadeOut(float duration, engine::Color color, std::shared_ptr<engine::Texture> image) {
  StartFade(0, 1, duration, color, std::move(image));
}

void Fade::StartFade(float from, float to, float duration, engine::Color color,
                     std::shared_ptr<engine::Texture> image) {
  // A fade still running is replaced, from where it has got to: a fade-in that
  // comes in the last frame of a fade-out must still clear the screen.
  if (m_IsFading) {
    from = alpha();
    StopRoutine(m_Routine);
  }
  set_color(color);
  set_alpha(from);
  set_texture(image ? std::move(image) : engine::Texture::white());
  SetEnabled(true);
  m_Routine = StartRoutine(FadeInternal(from, to, duration));
}

engine::Routine Fade::FadeInternal(float from, float to, float duration) {
  m_IsFading = true;
  set_visible(true);
  const float inverse = 1.0f / duration;
  // A duration of 0 (or one too short to divide by) goes straight to the end.
  if (std::isfinite(inverse) && duration > 0) {
    float t = 0;
    while (t <= duration) {
      set_alpha(from + (to - from) * std::clamp(t * inverse, 0.0f, 1.0f));
      co_await engine::NextFrame{};
      t += engine::Time::deltaTime();
    }
  }
  set_alpha(to);
  m_IsFading = false;
  if (to <= 0) Hide();
}

void Fade::Show() {
  SetEnabled(true);
  m_IsFading = false;
  set_visible(true);
  set_alpha(1);
  set_texture(nullptr);
}

void Fade::Hide() {
  SetEnabled(false);
  m_IsFading = false;
  set_visible(false);
  set_alpha(0);
  set_texture(nullptr);
}

}  // namespace Framework
