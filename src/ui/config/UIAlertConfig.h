#pragma once
#include "engine/ui/text/TextAnchor.h"
#include "ui/config/UIOneButtonConfig.h"

namespace Lanternfall::UI {

// A screen's request for the shared alert.
class UIAlertConfig : public UIOneButtonConfig {
 public:
  void Show(bool autoClose);
  void Hide();

  engine::TextAnchor contentAnchor = engine::TextAnchor::MiddleLeft;
};

}  // namespace Lanternfall::UI
