/*
 * Builds the two button callbacks around a handle, looked up at each click; the calls go through
 * virtual handlers, so a subclass's override runs.
 */
#include "ui/config/UITwoButtonConfig.h"

#include "engine/core/Handle.h"

namespace Lanternfall::UI {

std::function<void()> UITwoButtonConfig::LeftCall() {
  return [self = engine::Handle<UITwoButtonConfig>(this)] {
    if (UITwoButtonConfig* config = self.Get()) config->OnLeftButtonClicked();
  };
}

std::function<void()> UITwoButtonConfig::RightCall() {
  return [self = engine::Handle<UITwoButtonConfig>(this)] {
    if (UITwoButtonConfig* config = self.Get()) config->OnRightButtonClicked();
  };
}

}  // namespace Lanternfall::UI
