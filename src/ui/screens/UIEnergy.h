#pragma once
#include <cstdint>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "foundation/util/events/LockFreeHandlerList.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall {
class Player;
}

namespace Lanternfall::UI {

// Two labels on the player's energy: daily energy against its maximum
// ({0} and {1} of energyStr) and bonus energy ({0} of bonusStr). They follow
// the energy while enabled (and catch up when enabled again) and the
// language always.
class UIEnergy : public engine::Component {
 public:
  UIEnergy() = default;
  UIEnergy(const UIEnergy& other)
      : engine::Component(other),
        energyLabel(other.energyLabel),
        bonusLabel(other.bonusLabel),
        energyStr(other.energyStr),
        bonusStr(other.bonusStr) {}

  // Without a loaded player the labels stay as they are.
  void UpdateEnergy();

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(energyLabel);
    map.Remap(bonusLabel);
  }

  engine::Handle<engine::Label> energyLabel;
  engine::Handle<engine::Label> bonusLabel;
  Framework::LocalizableString energyStr;
  Framework::LocalizableString bonusStr;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StopFollowingEnergy();

  using Token = Framework::Utils::LockFreeHandlerList<>::Token;
  Token languageToken_ = 0;
  Token energyToken_ = 0;
  engine::Handle<Player> energySource_;
};

}  // namespace Lanternfall::UI
