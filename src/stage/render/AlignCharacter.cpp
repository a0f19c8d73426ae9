#include "stage/render/AlignCharacter.h"

#include "engine/core/GameObject.h"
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
  const float scaleX = canvas->localScale().x;
  if (scaleX == 0) return;
  const float x = -(canvas->anchoredPosition().x / scaleX);
  engine::Vector2 anchored = own->anchoredPosition();
  if (!Approximately(anchored.x, x)) own->SetAnchoredPosition({x, anchored.y});
}
