#include "story/text/NarrativeDialog.h"

#include "engine/core/GameObject.h"
#include "story/text/DialogBoxTemplates.h"

namespace Framework {

NarrativeDialog* NarrativeDialog::GetNarrativeDialog() {
  if (s_active) return s_active.Get();
  if (NarrativeDialog* found = engine::Object::FindObjectOfType<NarrativeDialog>()) {
    s_active = found;
    return found;
  }
  s_active = DialogBoxTemplates::InstantiateBox<NarrativeDialog>(kTemplateName);
  return s_active.Get();
}

void NarrativeDialog::Awake() {
  StoryDialogBox::Awake();
  if (!s_active) s_active = this;
}

void NarrativeDialog::OnDestroy() {
  if (s_active.Get() == this) s_active = nullptr;
}

void NarrativeDialog::Say(const std::string& text, const ICharacterDefinition* character,
                          const std::string& overrideName, bool waitForInput, bool fadeWhenDone, bool animateStart,
                          bool isThinking, Completion onComplete, bool isAfterChoice) {
  (void)isThinking;
  SayLine(text, character, overrideName, waitForInput, fadeWhenDone, animateStart, true, false,
          std::move(onComplete), isAfterChoice, false);
}

}  // namespace Framework
