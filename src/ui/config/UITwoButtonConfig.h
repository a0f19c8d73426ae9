#pragma once
#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/events/UIEvent.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// What the two-button requests set up with a screen share: the texts as
// localization ids, read when the dialog shows, and the buttons' events.
class UITwoButtonConfig : public engine::Component {
 public:
  virtual void OnLeftButtonClicked() { onLeftButtonClicked.Invoke(); }
  virtual void OnRightButtonClicked() { onRightButtonClicked.Invoke(); }
  void SetContentArgs(std::vector<Framework::LocalizableString::Argument> args) { contentString.SetArguments(std::move(args)); }
  void SetLeftArgs(std::vector<Framework::LocalizableString::Argument> args) { leftButtonString.SetArguments(std::move(args)); }
  void SetRightArgs(std::vector<Framework::LocalizableString::Argument> args) { rightButtonString.SetArguments(std::move(args)); }

  void RemapReferences(const engine::CloneMap& map) override {
    onLeftButtonClicked.Remap(map);
    onRightButtonClicked.Remap(map);
  }

  Framework::LocalizableString contentString;
  Framework::LocalizableString leftButtonString;
  Framework::LocalizableString rightButtonString;
  engine::UIEvent<> onLeftButtonClicked;
  engine::UIEvent<> onRightButtonClicked;
  // Free for the caller's own use.
  std::any ExtraData;

 protected:
  // The button handlers for a dialog to keep, harmless once this config is gone.
  std::function<void()> LeftCall();
  std::function<void()> RightCall();
};

}  // namespace Lanternfall::UI
