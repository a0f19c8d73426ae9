/*
 * Passes the story's request for a name on to the name box now on screen. Open looks the box up
 * afresh through ShownView on each call and wraps the id and the rules in the types the box takes.
 */
#include "ui/names/StoryNameEntryView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "story/text/SayDialog.h"
#include "story/text/SpeechBubble.h"
#include "ui/names/EnterNameView.h"

namespace Lanternfall::UI {

EnterNameView* StoryNameEntryView::ShownView() {
  if (Framework::SayDialog* say = Framework::SayDialog::activeSayDialog()) {
    Framework::SpeechBubble* bubble = say->bubble();
    engine::GameObject* box = bubble ? bubble->m_enterNameView.Get() : nullptr;
    // A box that is inactive, itself or through a parent, is passed over and left to the wider
    // search below.
    if (box && box->activeInHierarchy())
      if (auto* view = box->GetComponent<EnterNameView>()) return view;
  }
  return engine::Object::FindObjectOfType<EnterNameView>();
}

void StoryNameEntryView::Open(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
                              std::function<void(const std::string&)> onAccepted) {
  EnterNameView* view = ShownView();
  if (!view) {
    // onAccepted is dropped uncalled here, so no name will follow.
    engine::Log::Error("EnterNameView: the say box shows no name box");
    return;
  }
  view->Open(Framework::LocalizableString(hintId), EnterNameConfig(pattern, sensitiveWords), std::move(onAccepted));
}

}  // namespace Lanternfall::UI
