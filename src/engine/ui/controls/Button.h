#pragma once
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine {

// A control that raises onClick when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<>& onClick() { return onClick_; }
  void OnPointerClick(PointerEventData& e) override;
  // What a tap does, from code.
  void Press();

  void RemapReferences(const CloneMap& map) override {
    Selectable::RemapReferences(map);
    onClick_.Remap(map);
  }

 private:
  UIEvent<> onClick_;
};

}  // namespace engine
