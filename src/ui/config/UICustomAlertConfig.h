#pragma once
#include "engine/core/Handle.h"
#include "ui/config/UIOneButtonConfig.h"
#include "ui/dialogs/UICustomAlertView.h"

namespace Lanternfall::UI {

// A screen's request for its own alert view.
class UICustomAlertConfig : public UIOneButtonConfig {
 public:
  void Show(bool autoClose);
  void Hide();

  void RemapReferences(const engine::CloneMap& map) override {
    UIOneButtonConfig::RemapReferences(map);
    map.Remap(alertView);
  }

  engine::Handle<UICustomAlertView> alertView;
};

}  // namespace Lanternfall::UI
