#pragma once
#include <functional>

#include "engine/ui/text/TextAnchor.h"
#include "ui/config/UITwoButtonConfig.h"
#include "ui/dialogs/UIConfirmView.h"

namespace Lanternfall::UI {

// A screen's request for the shared confirm. The confirm view never closes
// itself for it: the config does, after the side's persistent event and its
// one-shot callback, so both have run before the queue moves on.
class UIConfirmConfig : public UITwoButtonConfig {
 public:
  void Show(UIConfirmView::Options options);
  void Hide();
  void OnLeftButtonClicked() override { Press(onLeftButtonClicked, OnLeftButtonClickedOnce); }
  void OnRightButtonClicked() override { Press(onRightButtonClicked, OnRightButtonClickedOnce); }

  engine::TextAnchor contentAnchor = engine::TextAnchor::MiddleLeft;
  // Set by code; each runs at most once per setting.
  std::function<void()> OnLeftButtonClickedOnce;
  std::function<void()> OnRightButtonClickedOnce;
  bool autoClose = false;

 private:
  void Press(engine::UIEvent<>& persistent, std::function<void()>& once);
};

}  // namespace Lanternfall::UI
