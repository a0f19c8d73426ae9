/*
 * Wraps the button's event in a callback that holds a handle and looks the config up at each
 * click.
 */
#include "ui/config/UIOneButtonConfig.h"

#include "engine/core/Handle.h"

namespace Lanternfall::UI {

std::function<void()> UIOneButtonConfig::ButtonCall() {
  return [self = engine::Handle<UIOneButtonConfig>(this)] {
    if (UIOneButtonConfig* config = self.Get()) config->OnButtonClicked();
  };
}

}  // namespace Lanternfall::UI
