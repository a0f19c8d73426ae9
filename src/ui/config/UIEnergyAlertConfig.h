#pragma once
#include <cstdint>

#include "engine/ui/text/TextAnchor.h"
#include "ui/config/UIOneButtonConfig.h"

namespace Lanternfall::UI {

// A screen's request for the shared energy alert.
class UIEnergyAlertConfig : public UIOneButtonConfig {
 public:
  void Show(bool autoClose);
  void Hide();

  Framework::LocalizableString titleString;
  engine::TextAnchor contentAnchor = engine::TextAnchor::MiddleLeft;
  int32_t energy = 0;
};

}  // namespace Lanternfall::UI
