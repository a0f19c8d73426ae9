#include "ui/config/UIAlertConfig.h"

#include "engine/core/Handle.h"
#include "ui/core/NullableText.h"
#include "ui/dialogs/UIAlertView.h"

namespace Lanternfall::UI {

void UIAlertConfig::Show(bool autoClose) {
  engine::Handle<UIAlertConfig> self(this);
  UIAlertView::Show(Localize(contentString), contentAnchor, Localize(buttonString),
                    [self] {
                      if (UIAlertConfig* config = self.Get()) config->OnButtonClicked();
                    },
                    autoClose);
}

void UIAlertConfig::Hide() { UIAlertView::Hide(); }

void UIAlertConfig::OnButtonClicked() { onButtonClicked.Invoke(); }

}  // namespace Lanternfall::UI
