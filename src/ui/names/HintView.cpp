/*
 * Keeps a single hint popup alive across scenes and puts text on it. The first instance to wake
 * claims the shared handle; while it is empty, GetView searches the scenes, inactive objects
 * included.
 */
#include "ui/names/HintView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Lanternfall::UI {

HintView* HintView::GetView() {
  if (HintView* view = m_ActiveHintView.Get()) return view;
  return engine::Object::FindObjectOfType<HintView>(true);
}

void HintView::Awake() {
  if (m_ActiveHintView && m_ActiveHintView.Get() != this) {
    engine::Object::Destroy(gameObject());
  } else {
    m_ActiveHintView = this;
    engine::Object::DontDestroyOnLoad(gameObject());
  }
  gameObject()->SetActive(false);
}

void HintView::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the handle of the popup that stays.
  if (m_ActiveHintView.Get() == this) m_ActiveHintView.Reset();
}

void HintView::Show(const std::string& text) {
  if (engine::Label* label = m_hintText.Get()) label->SetText(text);
  gameObject()->SetActive(true);
}

}  // namespace Lanternfall::UI
