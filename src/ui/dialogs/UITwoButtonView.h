#pragma once
#include <functional>

#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// What the two-button dialogs share: each button runs its side's action, then
// dismisses the dialog when it auto-closes; closing drops both actions.
class UITwoButtonView : public UIView {
 public:
  void OnLeftButtonClicked() { Press(leftAction); }
  void OnRightButtonClicked() { Press(rightAction); }
  void Close() override;

  std::function<void()> leftAction;
  std::function<void()> rightAction;
  bool autoClose = true;

 protected:
  // How an auto-closing press puts the dialog away.
  virtual void Dismiss() { Close(); }

 private:
  void Press(const std::function<void()>& side);
};

}  // namespace Lanternfall::UI
