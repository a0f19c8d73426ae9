#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

class Graphic;

// The colours a control's target graphic is tinted with in each state.
struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
};

// Base of the controls a player presses: interactable unless switched off or
// under a canvas group that is not interactable; pressing it selects it; its
// target graphic shows the state by tint.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Its own flag and every canvas group over it.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  State currentState() const;
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { ApplyState(); }
  void ApplyState();

 private:
  bool interactable_ = true;
  Handle<Graphic> targetGraphic_;
  ColorBlock colors_;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool selected_ = false;
};

}  // namespace engine
