/*
 * Keeps one shared say box and opens either a line or the name entry in it. Both first close an
 * idle narration box; a line then goes through the base class, while name entry goes straight to
 * the bubble.
 */
#include "story/text/SayDialog.h"

#include "engine/core/GameObject.h"
#include "story/text/DialogBoxTemplates.h"
#include "story/text/NarrativeDialog.h"
#include "story/text/NameTags.h"
#include "story/text/SpeechBubble.h"

namespace Framework {

SayDialog* SayDialog::GetSayDialog() {
  if (s_active) return s_active.Get();
  if (SayDialog* found = engine::Object::FindObjectOfType<SayDialog>()) {
    s_active = found;
    return found;
  }
  // A failed build leaves the handle empty, so the next call searches and tries to build again.
  s_active = DialogBoxTemplates::InstantiateBox<SayDialog>(kTemplateName);
  return s_active.Get();
}

std::string SayDialog::GetReplaceNameText(std::string_view text) { return NameTags::Replace(text); }

void SayDialog::Awake() {
  StoryDialogBox::Awake();
  if (!s_active) s_active = this;
}

void SayDialog::OnDestroy() {
  // Only the registered box clears the handle, so destroying a spare copy keeps the shared one.
  if (s_active.Get() == this) s_active = nullptr;
}

void SayDialog::CloseIdle() {
  SayDialog* box = s_active.Get();
  if (box && box->gameObject()->activeSelf() && !(box->bubble() && box->bubble()->gameObject()->activeSelf())) {
    box->gameObject()->SetActive(false);
  }
}

void SayDialog::Say(const std::string& text, const ICharacterDefinition* character, const std::string& overrideName,
                    bool waitForInput, bool fadeWhenDone, bool animateStart, bool isThinking, Completion onComplete,
                    bool isAfterChoice) {
  NarrativeDialog::CloseIdle();
  // The thinking flag is passed through here, where narration fixes it to true; the two fixed
  // flags are true here and false there.
  SayLine(text, character, overrideName, waitForInput, fadeWhenDone, animateStart, isThinking, true,
          std::move(onComplete), isAfterChoice, true);
}

void SayDialog::EnterName(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
                          NameAccepted callBack) {
  NarrativeDialog::CloseIdle();
  if (SpeechBubble* b = bubble()) b->EnterName(hintId, pattern, sensitiveWords, std::move(callBack));
}

}  // namespace Framework
