#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "ui/core/NullableText.h"
#include "ui/dialogs/UIOneButtonView.h"

namespace Lanternfall::UI {

// A one-button alert that belongs to one screen (not shared). The back key
// closes it without its action.
class UICustomAlertView : public UIOneButtonView {
 public:
  // A none button text shows the default.
  void Show(const NullableText& content, const NullableText& buttonText, std::function<void()> action,
            bool autoClose);
  void Hide() { Close(); }
  static void SetDefaultText(std::string text) { defaultButtonText = std::move(text); }

  void RemapReferences(const engine::CloneMap& map) override {
    UIOneButtonView::RemapReferences(map);
    map.Remap(contentLabel);
    map.Remap(buttonLabel);
  }

  engine::Handle<engine::Label> contentLabel;
  engine::Handle<engine::Label> buttonLabel;
  static inline std::string defaultButtonText = "OK";
};

}  // namespace Lanternfall::UI
