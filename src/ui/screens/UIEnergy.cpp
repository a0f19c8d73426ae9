/*
 * Writes the player's daily and bonus energy into two labels and refreshes them on events. The
 * language subscription lasts from Awake to OnDestroy, the energy one only from OnEnable to
 * OnDisable. Both lead to UpdateEnergy, which reads the values afresh, so a missed event costs
 * nothing once the next refresh runs.
 */
#include "ui/screens/UIEnergy.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/facade/DataCenter.h"
#include "game/shell/Player.h"
#include "localization/manager/LocalizationManager.h"

namespace Lanternfall::UI {

void UIEnergy::Awake() {
  // The callback holds a handle instead of this, so a call after the component is gone does
  // nothing.
  engine::Handle<UIEnergy> self(this);
  languageToken_ = Framework::LocalizationManager::onLanguageChanged().Add([self](const std::string&) {
    if (self) self->UpdateEnergy();
  });
}

void UIEnergy::OnEnable() {
  UpdateEnergy();
  Player* player = Player::Instance();
  if (!player) return;
  engine::Handle<UIEnergy> self(this);
  // The player subscribed to is remembered, so the token is later removed from that same player,
  // even if Instance() gives another by then.
  energySource_ = player;
  energyToken_ = player->onEnergyUpdated.Add([self] {
    if (self) self->UpdateEnergy();
  });
}

void UIEnergy::OnDisable() { StopFollowingEnergy(); }

void UIEnergy::OnDestroy() {
  // May run after OnDisable did the same; the source handle is empty by then, so nothing is
  // removed twice.
  StopFollowingEnergy();
  if (languageToken_) Framework::LocalizationManager::onLanguageChanged().Remove(languageToken_);
  languageToken_ = 0;
}

void UIEnergy::StopFollowingEnergy() {
  if (Player* player = energySource_.Get()) player->onEnergyUpdated.Remove(energyToken_);
  energySource_.Reset();
  energyToken_ = 0;
}

void UIEnergy::UpdateEnergy() {
  Player* player = Player::Instance();
  if (!player || !player->PlayerSave()) return;
  const auto config = Data::DataCenter::Instance().NewPlayerConfig();
  // Without a configuration the maximum reads 0, while the current energy is still shown.
  const int64_t maxDailyEnergy = config ? config->maxDailyEnergy : 0;
  energyStr.SetArguments({player->currentDailyEnergy(), maxDailyEnergy});
  if (engine::Label* label = energyLabel.Get()) label->SetText(energyStr.localized());
  bonusStr.SetArguments({player->currentBonusEnergy()});
  if (engine::Label* label = bonusLabel.Get()) label->SetText(bonusStr.localized());
}

}  // namespace Lanternfall::UI
