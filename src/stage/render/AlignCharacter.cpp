#include "stage/render/AlignCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "stage/render/Approximately.h"

using Framework::Approximately;

void AlignCharacter::Awake() { Find(); }

void AlignCharacter::Find() {
  m_rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  engine::Canvas* canvas = nullptr;
  for (engine::Transform* t = transform()->parent(); t && !canvas; t = t->parent()) {
    canvas = t->gameObject()->GetComponent<engine::Canvas>();
  }
  m_canvas = canvas;
  m_canvasTransform = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
}

void AlignCharacter::Apply() {
  if (!m_rectTransform || !m_canvasTransform) Find();
  engine::RectTransform* own = m_rectTransform.Get();
  engine::RectTransform* canvas = m_canvasTransform.Get();
  if (!own || !canvas) return;
  const engine::Rect canvasRect = canvas->rect();
  const engine::Rect ownRect = own->rect();
  if (ownRect.width != canvasRect.width || ownRect.height != canvasRect.height) {
    own->SetSizeDelta({canvasRect.width, canvasRect.height});
  }
  float anchoredX = canvas->anchoredPosition().x;
  float scaleX = canvas->localScale().x;
  CameraSpaceOffset(anchoredX, scaleX);
  if (scaleX == 0) return;
  const float x = -(anchoredX / scaleX);
  engine::Vector2 anchored = own->anchoredPosition();
  if (!Approximately(anchored.x, x)) own->SetAnchoredPosition({x, anchored.y});
}

// The engine keeps every root canvas's rectangle in screen pixels, wherever its
// camera stands. A canvas drawn for a camera stands, in world terms, on that
// camera's plane: seen from the render camera it lies off by the two cameras'
// horizontal distance, at world units per canvas unit of the camera's view.
// Those are the offset and the scale the rule above shifts the image by.
void AlignCharacter::CameraSpaceOffset(float& anchoredX, float& scaleX) const {
  const engine::Canvas* canvas = m_canvas.Get();
  if (!canvas || canvas->renderMode() != engine::RenderMode::ScreenSpaceCamera) return;
  const auto* target = dynamic_cast<const engine::Camera*>(canvas->worldCamera());
  const engine::Camera* render = nullptr;
  for (engine::Transform* t = canvas->transform()->parent(); t && !render; t = t->parent())
    render = t->gameObject()->GetComponent<engine::Camera>();
  if (!target || !render || engine::Screen::height() <= 0 || !(target->orthographicSize() > 0)) return;
  anchoredX = target->transform()->position().x - render->transform()->position().x;
  scaleX = 2 * target->orthographicSize() / static_cast<float>(engine::Screen::height()) * canvas->scaleFactor();
}
