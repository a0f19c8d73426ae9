/*
 * Edits a string from the keyboard while the field is selected and focused. Changes of text go
 * through Set, which cuts to the limit, refreshes the label and placeholder, and then tells
 * listeners. An edit starts on selection and ends on Return or deselection, and focused_ marks the
 * time between.
 */
#include "engine/ui/controls/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/text/Utf.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Label.h"

namespace engine {

void InputField::SetTextComponent(Label* label) {
  textComponent_ = label;
  if (label) label->SetSupportRichText(false);
  Show();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  Show();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // Text longer than the new limit is cut now, and listeners hear of it.
  Set(text_, true);
}

std::string InputField::Limited(std::string text) const {
  if (characterLimit_ > 0 && text::Utf16Length(text) > static_cast<size_t>(characterLimit_))
    text.resize(text::Utf8OffsetOfUtf16Index(text, static_cast<size_t>(characterLimit_)));
  return text;
}

void InputField::Set(std::string text, bool notify) {
  text = Limited(std::move(text));
  // Compared after the cut, so typing into a full field raises no event.
  if (text == text_) return;
  text_ = std::move(text);
  Show();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::Show() {
  if (Label* label = textComponent_.Get()) label->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Show();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect(BaseEventData& e) {
  Selectable::OnDeselect(e);
  if (!focused_) return;
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::OnUpdateSelected(BaseEventData& e) {
  if (!focused_ || !IsInteractable()) return;
  std::string next = text_;
  if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
    // Back over one whole character.
    size_t pos = 0, last = 0;
    char32_t cp;
    // Walks from the start, since characters differ in byte length: for "aé", 3 bytes, last ends
    // at 1 and only "a" stays.
    while (true) {
      size_t at = pos;
      if (!text::NextCodePoint(next, pos, cp)) break;
      last = at;
    }
    next.resize(last);
  }
  const std::string& typed = Input::inputString();
  size_t pos = 0;
  char32_t cp;
  while (text::NextCodePoint(typed, pos, cp)) {
    if (cp < 0x20 || cp == 0x7F) continue;
    text::AppendUtf8(next, cp);
  }
  Set(next, true);
  if (Input::GetKeyDown(KeyCode::Return)) {
    // Cleared first, so that an OnDeselect following from the lines below does not report the end
    // twice.
    focused_ = false;
    onEndEdit_.Invoke(text_);
    // A listener may have moved the selection, so it is dropped only if it is still here.
    if (EventSystem* es = e.eventSystem(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
}

void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(textComponent_);
  map.Remap(placeholder_);
  onValueChanged_.Remap(map);
  onEndEdit_.Remap(map);
}

}  // namespace engine
