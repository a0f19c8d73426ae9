/*
 * Turns pointer and selection events into flags, works out one state from them and shows it as a
 * tint on the target graphic. The handlers set a flag and call ApplyState. LateUpdate calls it
 * too, so a change in a canvas group above, which is not reported here, still reaches the tint.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::GroupsAllowInteraction(transform());
}

Selectable::State Selectable::currentState() const {
  // The first match wins: a control that is pressed and selected shows Pressed, and a selected one
  // under the pointer shows Selected.
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (selected_) return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic_.Get();
  if (!g) return;
  Color c = colors_.normalColor;
  switch (currentState()) {
    case State::Normal: c = colors_.normalColor; break;
    case State::Highlighted: c = colors_.highlightedColor; break;
    case State::Pressed: c = colors_.pressedColor; break;
    case State::Selected: c = colors_.selectedColor; break;
    case State::Disabled: c = colors_.disabledColor; break;
  }
  g->canvasRenderer().SetColor(c);
}

void Selectable::RemapReferences(const CloneMap& map) { map.Remap(targetGraphic_); }

void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic_ = g;
  ApplyState();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
  // Dropped so that a control disabled in mid-press does not come back looking pressed.
  pointerDown_ = pointerInside_ = selected_ = false;
  ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  if (EventSystem* es = e.eventSystem()) es->SetSelectedGameObject(gameObject());
  // Set after the selection has moved; Pressed outranks Selected, so the tint ends as the pressed
  // one.
  pointerDown_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Cleared without asking IsInteractable, so a control switched off in mid-press does not stay
  // pressed.
  pointerDown_ = false;
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState();
}

void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  ApplyState();
}

void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  ApplyState();
}

}  // namespace engine
