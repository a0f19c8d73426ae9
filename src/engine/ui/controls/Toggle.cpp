/*
 * Holds an on/off flag and shows it through the alpha of a graphic. Taps and code both end in Set,
 * which ignores a value already held and redraws before it tells listeners.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/ui/graphics/Graphic.h"

namespace engine {

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(graphic_);
  onValueChanged_.Remap(map);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // The graphic stays enabled while off; only its alpha changes.
  if (Graphic* g = graphic_.Get()) g->canvasRenderer().SetAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine
