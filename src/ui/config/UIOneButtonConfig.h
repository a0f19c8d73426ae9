#pragma once
#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/events/UIEvent.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// What the one-button requests set up with a screen share: the texts as
// localization ids, read in the current language when the dialog shows, and
// the button's event.
class UIOneButtonConfig : public engine::Component {
 public:
  void OnButtonClicked() { onButtonClicked.Invoke(); }
  void SetContentArgs(std::vector<Framework::LocalizableString::Argument> args) { contentString.SetArguments(std::move(args)); }
  void SetButtonArgs(std::vector<Framework::LocalizableString::Argument> args) { buttonString.SetArguments(std::move(args)); }

  void RemapReferences(const engine::CloneMap& map) override { onButtonClicked.Remap(map); }

  Framework::LocalizableString contentString;
  Framework::LocalizableString buttonString;
  engine::UIEvent<> onButtonClicked;
  // Free for the caller's own use.
  std::any ExtraData;

 protected:
  // OnButtonClicked for a dialog to keep, harmless once this config is gone.
  std::function<void()> ButtonCall();
};

}  // namespace Lanternfall::UI
