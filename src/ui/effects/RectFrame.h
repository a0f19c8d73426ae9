#pragma once
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/ui/graphics/Graphic.h"

namespace Lanternfall::UI {

// A frame of a given thickness drawn outward around the parent object's
// graphic: a ring between the parent's rectangle (centred on the frame's own
// origin) and that rectangle grown by the effect distance. It follows the
// parent's size and, when asked, its transparency.
class RectFrame : public engine::Graphic {
 public:
  static constexpr float kMaxEffectDistance = 600.0f;

  RectFrame() = default;
  // A copy keeps the settings; it finds its own parent and makes its own refresh callback.
  RectFrame(const RectFrame& other)
      : Graphic(other),
        m_EffectColor(other.m_EffectColor),
        m_EffectDistance(other.m_EffectDistance),
        m_UseGraphicAlpha(other.m_UseGraphicAlpha) {}

  engine::Color effectColor() const { return m_EffectColor; }
  void setEffectColor(engine::Color value);
  engine::Vector2 effectDistance() const { return m_EffectDistance; }
  // Each component is limited to -600 ... 600; the same distance again changes nothing.
  void setEffectDistance(engine::Vector2 value);
  bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
  void setUseGraphicAlpha(bool value);

  // The graphic of the parent object, found again when the parent changed; null when it has none.
  engine::Graphic* parentGraphic();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  engine::Routine Watch();

  engine::Color m_EffectColor{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Vector2 m_EffectDistance{1.0f, 1.0f};
  bool m_UseGraphicAlpha = true;
  engine::Handle<engine::Graphic> m_ParentGraphic;
  std::function<void()> m_SetVerticesDirty;
  // The parent m_ParentGraphic was found under; the engine sends no parent-change notice.
  engine::Handle<engine::Transform> m_FoundUnder;
};

}  // namespace Lanternfall::UI
