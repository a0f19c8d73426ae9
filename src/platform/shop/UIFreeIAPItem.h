#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "foundation/util/events/LockFreeHandlerList.h"
#include "localization/manager/LocalizableString.h"
#include "ui/config/UIEnergyAlertConfig.h"

namespace Lanternfall::Platform {

// The one-time free energy: shown until the player has taken it.
class UIFreeIAPItem : public engine::Component {
 public:
  UIFreeIAPItem() = default;
  UIFreeIAPItem(const UIFreeIAPItem& other)
      : engine::Component(other), titleName(other.titleName), titleLabel(other.titleLabel), successAlert(other.successAlert) {}

  // The take button. A refused claim shows the error alert, whose button
  // reloads the game.
  void Buy();

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(titleLabel);
    map.Remap(successAlert);
  }

  Framework::LocalizableString titleName;
  engine::Handle<engine::Label> titleLabel;
  engine::Handle<UI::UIEnergyAlertConfig> successAlert;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RefreshTitle();
  void FollowTakenFlag();

  Framework::Utils::LockFreeHandlerList<>::Token languageToken_ = 0;
};

}  // namespace Lanternfall::Platform
