#pragma once
#include <string>

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine {

class Graphic;
class Label;

// A single-line text field. A press selects it and it takes the keyboard:
// typed text is appended (line breaks and other control characters are not
// taken), Backspace removes the last character, Return ends the edit; so does
// losing the selection. The text shows in its label without markup; the
// placeholder shows while the text is empty. The character limit (0: none)
// counts UTF-16 units, as the game counts characters.
class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler {
 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  Label* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Label* label);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  bool isFocused() const { return focused_; }
  UIEvent<std::string>& onValueChanged() { return onValueChanged_; }
  UIEvent<std::string>& onEndEdit() { return onEndEdit_; }

  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  // A tap on the field stays with it.
  void OnPointerClick(PointerEventData&) override {}

  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;

 private:
  void Set(std::string text, bool notify);
  std::string Limited(std::string text) const;
  void Show();

  std::string text_;
  Handle<Label> textComponent_;
  Handle<Graphic> placeholder_;
  int characterLimit_ = 0;
  bool focused_ = false;
  UIEvent<std::string> onValueChanged_;
  UIEvent<std::string> onEndEdit_;
};

}  // namespace engine
