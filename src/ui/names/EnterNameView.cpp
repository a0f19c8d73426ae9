/*
 * Asks for a name and passes it on once it is accepted. Open stores the hint, rules and callback;
 * OnClickOK checks the field's text and, if it is refused, shows the reason and keeps the callback
 * for another try.
 */
#include "ui/names/EnterNameView.h"

#include "engine/device/Log.h"
#include "ui/names/HintView.h"

namespace Lanternfall::UI {

void EnterNameView::Open(const Framework::LocalizableString& hintID, const EnterNameConfig& config, CallBack callBack) {
  if (LocalizedLabel* hint = m_hint.Get()) {
    hint->text = hintID;
    hint->Refresh();
  }
  m_callBack = std::move(callBack);
  m_config = config;
}

void EnterNameView::OnClickOK() {
  const engine::InputField* field = m_inputField.Get();
  const std::string text = field ? field->text() : std::string();
  if (!CheckText(text, m_config)) return;
  // One name per opening: a callback that opens the box again gets a fresh one.
  CallBack callBack = std::move(m_callBack);
  // A moved-from std::function has an unspecified value, so it is cleared to make a second click
  // do nothing.
  m_callBack = nullptr;
  if (callBack) callBack(text);
}

bool EnterNameView::CheckText(const std::string& text, const EnterNameConfig& config) {
  const std::string refusal = config.Refusal(text);
  if (refusal.empty()) return true;
  if (HintView* hint = HintView::GetView()) {
    hint->Show(Framework::LocalizableString(refusal).localized());
  } else {
    engine::Log::Warning("EnterNameView: no hint view to show " + refusal);
  }
  return false;
}

}  // namespace Lanternfall::UI
