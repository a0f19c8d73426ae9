#pragma once
#include "engine/core/Handle.h"
#include "ui/config/UITwoButtonConfig.h"
#include "ui/dialogs/UICustomConfirmView.h"

namespace Lanternfall::UI {

// A screen's request for its own confirm view; its buttons run only the
// persistent events.
class UICustomConfirmConfig : public UITwoButtonConfig {
 public:
  void Show(bool autoClose);
  void Hide();

  void RemapReferences(const engine::CloneMap& map) override {
    UITwoButtonConfig::RemapReferences(map);
    map.Remap(confirmView);
  }

  engine::Handle<UICustomConfirmView> confirmView;
};

}  // namespace Lanternfall::UI
