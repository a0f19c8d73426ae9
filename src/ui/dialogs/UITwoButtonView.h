#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "ui/core/NullableText.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// What the two-button dialogs share: the content and button labels; each
// button runs its side's action, then dismisses the dialog when it
// auto-closes; closing drops both actions.
class UITwoButtonView : public UIView {
 public:
  void OnLeftButtonClicked() { Press(leftAction); }
  void OnRightButtonClicked() { Press(rightAction); }
  void Close() override;

  void RemapReferences(const engine::CloneMap& map) override {
    UIView::RemapReferences(map);
    map.Remap(contentLabel);
    map.Remap(leftTextLabel);
    map.Remap(rightTextLabel);
  }

  engine::Handle<engine::Label> contentLabel;
  engine::Handle<engine::Label> leftTextLabel;
  engine::Handle<engine::Label> rightTextLabel;
  std::function<void()> leftAction;
  std::function<void()> rightAction;
  bool autoClose = true;

 protected:
  // How an auto-closing press puts the dialog away.
  virtual void Dismiss() { Close(); }
  // None button texts show the given defaults.
  void SetTexts(const NullableText& content, const NullableText& leftText, const NullableText& rightText,
                const std::string& defaultLeft, const std::string& defaultRight);

 private:
  void Press(const std::function<void()>& side);
};

}  // namespace Lanternfall::UI
