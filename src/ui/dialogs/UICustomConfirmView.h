#pragma once
#include <functional>
#include <string>

#include "ui/core/NullableText.h"
#include "ui/dialogs/UITwoButtonView.h"

namespace Lanternfall::UI {

// A two-button confirm that belongs to one screen (not shared). The back key
// closes it without either action.
class UICustomConfirmView : public UITwoButtonView {
 public:
  // None texts show the defaults.
  void Show(const NullableText& content, const NullableText& leftText, std::function<void()> leftAction,
            const NullableText& rightText, std::function<void()> rightAction, bool autoClose);
  void Hide() { Close(); }
  static void SetDefaultText(std::string left, std::string right) {
    defaultLeftText = std::move(left);
    defaultRightText = std::move(right);
  }

  static inline std::string defaultLeftText = "No";
  static inline std::string defaultRightText = "Yes";
};

}  // namespace Lanternfall::UI
