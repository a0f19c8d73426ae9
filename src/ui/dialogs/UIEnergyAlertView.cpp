/*
 * Fills and opens the one shared alert. Awake puts the object forward as the shared instance, and
 * the static Show and Hide act on the instance registered when they are called. Each Show replaces
 * the action, close rule and texts left by the call before.
 */
#include "ui/dialogs/UIEnergyAlertView.h"

#include "engine/text/Format.h"
#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

void UIEnergyAlertView::Awake() { SharedDialog::TakePlace(instance_, this); }

std::string UIEnergyAlertView::EnergyText(int32_t energy) {
  if (energy >= 0) return engine::text::Format("+{0}", energy);
  // For -3 this formats 3 behind the minus sign. The cast must come before the negation:
  // -2147483648 has no positive counterpart in 32 bits.
  return engine::text::Format("-{0}", -static_cast<int64_t>(energy));
}

void UIEnergyAlertView::Show(const NullableText& content, const NullableText& title, int32_t energy,
                             engine::TextAnchor contentAnchor, const NullableText& text, std::function<void()> action,
                             bool autoClose) {
  UIEnergyAlertView* view = instance();
  if (!view) return;
  view->action = std::move(action);
  view->autoClose = autoClose;
  if (engine::Label* label = view->contentLabel.Get()) {
    label->SetText(content.value_or(""));
    label->SetAlignment(contentAnchor);
  }
  if (engine::Label* label = view->titleLabel.Get()) label->SetText(title.value_or(""));
  if (engine::Label* label = view->energyLabel.Get()) label->SetText(EnergyText(energy));
  if (engine::Label* label = view->buttonTextLabel.Get()) label->SetText(text.value_or(defaultButtonText));
  view->Open();
}

void UIEnergyAlertView::Hide() {
  if (UIEnergyAlertView* view = instance()) view->Close();
}

}  // namespace Lanternfall::UI
