/*
 * Draws a tinted full-screen rectangle through GUI; colour and depth are shared GUI state, so they
 * are set before DrawTexture, which takes neither.
 */
#include "engine/render/ScreenFade.h"

#include <algorithm>

#include "engine/device/Screen.h"
#include "engine/render/GUI.h"

namespace engine {

void ScreenFade::OnGUI() {
  if (!m_visible) return;
  GUI::color = {m_color.r, m_color.g, m_color.b, std::clamp(m_alpha, 0.0f, 1.0f)};
  GUI::depth = kDepth;
  GUI::DrawTexture(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                   m_texture);
}

}  // namespace engine
