/*
 * Reads the localized text anew on each Refresh and skips a label that is gone.
 */
#include "ui/helpers/LocalizedLabel.h"

#include "engine/core/GameObject.h"

namespace Lanternfall::UI {

LocalizedLabel* LocalizedLabel::Attach(engine::Label* label, Framework::LocalizableString text) {
  auto* localized = label->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = label;
  localized->text = std::move(text);
  // The fields are set after AddComponent, too late for a refresh made while adding.
  localized->Refresh();
  return localized;
}

void LocalizedLabel::Refresh() {
  if (engine::Label* target = label.Get()) target->SetText(text.localized());
}

}  // namespace Lanternfall::UI
