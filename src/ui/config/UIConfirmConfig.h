#pragma once
#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/text/TextAnchor.h"
#include "localization/manager/LocalizableString.h"
#include "ui/dialogs/UIConfirmView.h"

namespace Lanternfall::UI {

// A screen's confirm request set up with the screen. The confirm view never
// closes itself for it: the config does, after the side's persistent event
// and its one-shot callback, so both have run before the queue moves on.
class UIConfirmConfig : public engine::Component {
 public:
  void Show(UIConfirmView::Options options);
  void Hide();
  void OnLeftButtonClicked();
  void OnRightButtonClicked();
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
  engine::TextAnchor contentAnchor = engine::TextAnchor::MiddleLeft;
  engine::UIEvent<> onLeftButtonClicked;
  engine::UIEvent<> onRightButtonClicked;
  // Set by code; each runs at most once per setting.
  std::function<void()> OnLeftButtonClickedOnce;
  std::function<void()> OnRightButtonClickedOnce;
  bool autoClose = false;
  std::any ExtraData;

 private:
  void Press(engine::UIEvent<>& persistent, std::function<void()>& once);
};

}  // namespace Lanternfall::UI
