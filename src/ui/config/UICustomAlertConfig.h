#pragma once
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/events/UIEvent.h"
#include "localization/manager/LocalizableString.h"
#include "ui/dialogs/UICustomAlertView.h"

namespace Lanternfall::UI {

// A screen's request for its own alert view.
class UICustomAlertConfig : public engine::Component {
 public:
  void Show(bool autoClose);
  void Hide();
  void OnButtonClicked() { onButtonClicked.Invoke(); }
  void SetContentArgs(std::vector<Framework::LocalizableString::Argument> args) { contentString.SetArguments(std::move(args)); }
  void SetButtonArgs(std::vector<Framework::LocalizableString::Argument> args) { buttonString.SetArguments(std::move(args)); }

  void RemapReferences(const engine::CloneMap& map) override {
    onButtonClicked.Remap(map);
    map.Remap(alertView);
  }

  Framework::LocalizableString contentString;
  Framework::LocalizableString buttonString;
  engine::UIEvent<> onButtonClicked;
  engine::Handle<UICustomAlertView> alertView;
  std::any ExtraData;
};

}  // namespace Lanternfall::UI
