#pragma once
#include "engine/core/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Framework {

// The tap target of the dialogue boxes: every tap is a next-line signal for
// the listeners (the boxes' writers) on its object and below it. It raises
// no click event of its own and does not read the counter.
//
// The counter: how many open dialogs hold the story's input. The views add
// one when they block input and take it back when they unblock. Main thread only.
class DialogInput : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& e) override;
  // What a tap does, from code.
  void Tap();

  static void DisableInput();
  static void EnableInput();
  static int GetInputCount();

 private:
  static inline int m_disableInputCount = 0;
};

}  // namespace Framework
