/*
 * Looks the listeners up anew on each tap, so none has to register, and keeps a block count that
 * all instances share and whose calls must come in pairs.
 */
#include "story/text/DialogInput.h"

#include "engine/core/GameObject.h"
#include "story/text/IDialogInputListener.h"

namespace Framework {

void DialogInput::OnPointerClick(engine::PointerEventData& e) {
  (void)e;
  Tap();
}

void DialogInput::Tap() {
  for (IDialogInputListener* listener : gameObject()->GetComponentsInChildren<IDialogInputListener>()) {
    listener->OnNextLineEvent();
  }
}

void DialogInput::DisableInput() { ++m_disableInputCount; }

void DialogInput::EnableInput() { --m_disableInputCount; }

int DialogInput::GetInputCount() { return m_disableInputCount; }

}  // namespace Framework
