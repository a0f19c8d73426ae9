#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/config/UIAlertConfig.h"

namespace Lanternfall::Platform {

class UIInviteCodeView;

// The invite button: a player may enter somebody's code once; after that the
// button shows its alert instead of the code entry.
class UIInviteButton : public engine::Component {
 public:
  UIInviteButton() = default;
  UIInviteButton(const UIInviteButton&) = default;

  void OnClick();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<UIInviteCodeView> codeView;
  engine::Handle<UI::UIAlertConfig> alert;
};

}  // namespace Lanternfall::Platform
