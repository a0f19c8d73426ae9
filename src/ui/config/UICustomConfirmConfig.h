#pragma once
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/events/UIEvent.h"
#include "localization/manager/LocalizableString.h"
#include "ui/dialogs/UICustomConfirmView.h"

namespace Lanternfall::UI {

// A screen's request for its own confirm view.
class UICustomConfirmConfig : public engine::Component {
 public:
  void Show(bool autoClose);
  void Hide();
  void OnLeftButtonClicked() { onLeftButtonClicked.Invoke(); }
  void OnRightButtonClicked() { onRightButtonClicked.Invoke(); }
  void SetContentArgs(std::vector<Framework::LocalizableString::Argument> args) { contentString.SetArguments(std::move(args)); }
  void SetLeftArgs(std::vector<Framework::LocalizableString::Argument> args) { leftButtonString.SetArguments(std::move(args)); }
  void SetRightArgs(std::vector<Framework::LocalizableString::Argument> args) { rightButtonString.SetArguments(std::move(args)); }

  void RemapReferences(const engine::CloneMap& map) override {
    onLeftButtonClicked.Remap(map);
    onRightButtonClicked.Remap(map);
    map.Remap(confirmView);
  }

  Framework::LocalizableString contentString;
  Framework::LocalizableString leftButtonString;
  Framework::LocalizableString rightButtonString;
  engine::UIEvent<> onLeftButtonClicked;
  engine::UIEvent<> onRightButtonClicked;
  engine::Handle<UICustomConfirmView> confirmView;
  std::any ExtraData;
};

}  // namespace Lanternfall::UI
