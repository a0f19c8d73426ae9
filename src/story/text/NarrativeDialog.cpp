/*
 * Keeps one shared narration box and starts its lines. A line first closes an idle say box, then
 * goes to the base class with narration's fixed settings; the box registers itself on waking and
 * withdraws when it is destroyed.
 */
#include "story/text/NarrativeDialog.h"

#include "engine/core/GameObject.h"
#include "story/text/DialogBoxTemplates.h"
#include "story/text/SayDialog.h"
#include "story/text/SpeechBubble.h"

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
  // The first box to wake becomes the shared one; later ones leave it in place.
  if (!s_active) s_active = this;
}

void NarrativeDialog::OnDestroy() {
  if (s_active.Get() == this) s_active = nullptr;
}

void NarrativeDialog::CloseIdle() {
  NarrativeDialog* box = s_active.Get();
  // A box without a bubble counts as idle too. The handle is read directly, so no box is built
  // just to be closed.
  if (box && box->gameObject()->activeSelf() && !(box->bubble() && box->bubble()->gameObject()->activeSelf())) {
    box->gameObject()->SetActive(false);
  }
}

void NarrativeDialog::Say(const std::string& text, const ICharacterDefinition* character,
                          const std::string& overrideName, bool waitForInput, bool fadeWhenDone, bool animateStart,
                          bool isThinking, Completion onComplete, bool isAfterChoice) {
  (void)isThinking;
  SayDialog::CloseIdle();
  SayLine(text, character, overrideName, waitForInput, fadeWhenDone, animateStart, true, false,
          std::move(onComplete), isAfterChoice, false);
}

}  // namespace Framework
