/*
 * Builds the ring as a mesh of eight vertices and keeps it matched to the parent graphic. Watch
 * compares the parent's size and alpha with the last frame's and marks the vertices dirty on a
 * change, as the setters also do; OnPopulateMesh then rebuilds from the current values. Both reach
 * the parent through parentGraphic, which keeps its result between calls.
 */
#include "ui/effects/RectFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/core/RectTransform.h"

namespace Lanternfall::UI {

void RectFrame::setEffectColor(engine::Color value) {
  m_EffectColor = value;
  SetVerticesDirty();
}

void RectFrame::setEffectDistance(engine::Vector2 value) {
  value.x = std::clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
  value.y = std::clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
  // Compared after clamping, so setting 700 while 600 is stored does not cause a rebuild.
  if (value == m_EffectDistance) return;
  m_EffectDistance = value;
  SetVerticesDirty();
}

void RectFrame::setUseGraphicAlpha(bool value) {
  m_UseGraphicAlpha = value;
  SetVerticesDirty();
}

engine::Graphic* RectFrame::parentGraphic() {
  engine::Transform* parent = transform()->parent();
  // The second test looks again under the same parent while no graphic is held, so one that is
  // added later or replaced is still found.
  if (parent != m_FoundUnder.Get() || (parent && !m_ParentGraphic)) {
    engine::Graphic* before = m_ParentGraphic.Get();
    m_FoundUnder = parent;
    m_ParentGraphic = parent ? parent->gameObject()->GetComponent<engine::Graphic>() : nullptr;
    if (m_ParentGraphic.Get() != before) SetVerticesDirty();
  }
  return m_ParentGraphic.Get();
}

void RectFrame::Awake() {
  parentGraphic();
  m_SetVerticesDirty = [this] { SetVerticesDirty(); };
}

void RectFrame::OnEnable() {
  Graphic::OnEnable();
  StartRoutine(Watch());
}

// Ends by itself when the component is disabled: its routines stop with it.
engine::Routine RectFrame::Watch() {
  engine::Vector2 previousSize{0.0f, 0.0f};
  // Below the normal alpha range, so the first pass with a parent graphic counts as a change even
  // if its size is 0 x 0.
  float previousAlpha = -1.0f;
  for (;;) {
    if (engine::Graphic* parent = parentGraphic()) {
      engine::RectTransform* rect = parent->rectTransform();
      const engine::Vector2 size = rect ? engine::Vector2{rect->rect().width, rect->rect().height} : engine::Vector2{};
      const float alpha = parent->color().a;
      if (size.x != previousSize.x || size.y != previousSize.y || alpha != previousAlpha) SetVerticesDirty();
      previousSize = size;
      previousAlpha = alpha;
    }
    // Outside the if, so the loop also yields when there is no parent graphic; otherwise it would
    // spin forever within one frame.
    co_await engine::NextFrame{};
  }
}

void RectFrame::OnPopulateMesh(engine::VertexHelper& vh) {
  // Cleared before the early returns, so an inactive frame or one with no parent graphic draws
  // nothing.
  vh.Clear();
  if (!IsActive()) return;
  engine::Graphic* parent = parentGraphic();
  engine::RectTransform* parentRect = parent ? parent->rectTransform() : nullptr;
  if (!parentRect) return;
  const float w = parentRect->rect().width, h = parentRect->rect().height;
  const float hw = w / 2, hh = h / 2;
  const float dx = m_EffectDistance.x, dy = m_EffectDistance.y;
  // A parent of no width or height has no inner texture span to measure against.
  const float u = w > 0 ? dx / w : 0.0f, v = h > 0 ? dy / h : 0.0f;

  engine::Color32 color = engine::Color32::FromColor(m_EffectColor);
  // Replaces the effect colour's own alpha instead of multiplying it: a parent alpha of 0.5 gives
  // 127.
  if (m_UseGraphicAlpha) color.a = static_cast<uint8_t>(std::clamp(parent->color().a, 0.0f, 1.0f) * 255.0f);

  // Corners 0 to 3 are the parent's, 4 to 7 the same ones pushed outward, both clockwise from
  // bottom left. For a 100 x 50 parent and a distance of (10, 5), corner 2 is (50, 25) and corner
  // 6 is (60, 30).
  const engine::Vector3 corners[8] = {{-hw, -hh, 0},           {-hw, hh, 0},           {hw, hh, 0},
                                      {hw, -hh, 0},            {-hw - dx, -hh - dy, 0}, {-hw - dx, hh + dy, 0},
                                      {hw + dx, hh + dy, 0},   {hw + dx, -hh - dy, 0}};
  // In the same example u and v are both 0.1, so corner 2 maps to (0.9, 0.9), while the outer
  // corners take the texture's own corners.
  const engine::Vector2 uvs[8] = {{u, v}, {u, 1 - v}, {1 - u, 1 - v}, {1 - u, v}, {0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 8; ++i) vh.AddVert(corners[i], color, uvs[i]);
  // Two triangles for each side, in the order left, bottom, right, top. None spans corners 0 to 3
  // alone, which leaves the middle open.
  vh.AddTriangle(0, 4, 5);
  vh.AddTriangle(0, 5, 1);
  vh.AddTriangle(0, 3, 4);
  vh.AddTriangle(3, 7, 4);
  vh.AddTriangle(3, 6, 7);
  vh.AddTriangle(3, 2, 6);
  vh.AddTriangle(1, 6, 2);
  vh.AddTriangle(1, 5, 6);
}

}  // namespace Lanternfall::UI
