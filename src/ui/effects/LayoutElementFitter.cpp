/*
 * Turns the rectangle's current width or height into a preferred size on the same object's layout
 * element. Resize first gathers what it needs and returns without changing the layout element if
 * something is missing, then writes the one axis the mode asks for.
 */
#include "ui/effects/LayoutElementFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"

namespace Lanternfall::UI {

void LayoutElementFitter::Resize() {
  // Found on first use and kept; while a handle is empty, later calls look again.
  if (!m_LayoutElement) m_LayoutElement = GetComponent<engine::LayoutElement>();
  if (!m_Image) m_Image = GetComponent<engine::Image>();
  engine::RectTransform* rect = rectTransform();
  // An image with no sprite has no texture to take a ratio from.
  if (!m_Image || !m_Image->activeSprite() || !m_Image->activeSprite()->texture() || !m_LayoutElement || !rect) return;
  const auto& texture = *m_Image->activeSprite()->texture();
  if (texture.width() <= 0 || texture.height() <= 0) return;
  // A ratio of 0 or less would give an endless or negative size.
  if (!m_UseImageNativeRatio && !(m_AspectRatio > 0.0f)) return;
  const float width = rect->rect().width, height = rect->rect().height;
  switch (m_AspectMode) {
    case AspectMode::WidthControlsHeight:
      // A rectangle 300 wide with a 200 x 100 texture gets 300 * 100 / 200 = 150; with a given
      // ratio of 3 it gets 100.
      m_LayoutElement->SetPreferredHeight(m_UseImageNativeRatio
                                              ? width * static_cast<float>(texture.height()) / texture.width()
                                              : width / m_AspectRatio);
      break;
    case AspectMode::HeightControlsWidth:
      m_LayoutElement->SetPreferredWidth(m_UseImageNativeRatio
                                             ? height * static_cast<float>(texture.width()) / texture.height()
                                             : height * m_AspectRatio);
      break;
    // The other modes leave both preferred sizes as they are.
    default:
      break;
  }
}

}  // namespace Lanternfall::UI
