#pragma once
#include <cstdint>
#include <functional>

#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// What the one-button dialogs share: the button runs the action, then closes
// the dialog when it auto-closes; closing drops the action.
class UIOneButtonView : public UIView {
 public:
  void OnButtonClicked();
  void Open() override;
  void Close() override;

  std::function<void()> action;
  bool autoClose = true;

 private:
  // Counts openings, so a button whose action opened the dialog anew leaves
  // the new opening alone.
  uint64_t openings_ = 0;
};

}  // namespace Lanternfall::UI
