/*
 * Offers a one-time energy gift and hides itself once the player's save says it was taken. The
 * amount comes from the new-player config, both for the title and for the success alert. Buy asks
 * the player data to claim the gift and then reads the taken flag again.
 */
#include "platform/shop/UIFreeIAPItem.h"

#include "engine/core/GameObject.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/facade/DataCenter.h"
#include "localization/manager/LocalizationManager.h"
#include "ui/screens/ScreenFlow.h"

namespace Lanternfall::Platform {

namespace {

int32_t FreeEnergy() {
  auto config = Data::DataCenter::Instance().NewPlayerConfig();
  return config ? config->oneTimeFreeEnergy : 0;
}

}  // namespace

// The language subscription lasts from here to OnDestroy, so the title also follows language
// changes while the item is hidden.
void UIFreeIAPItem::Awake() {
  titleName.SetArguments({int64_t{FreeEnergy()}});
  FollowTakenFlag();
  RefreshTitle();
  engine::Handle<UIFreeIAPItem> self(this);
  languageToken_ = Framework::LocalizationManager::onLanguageChanged().Add([self](const std::string&) {
    if (self) self->RefreshTitle();
  });
}

void UIFreeIAPItem::OnDestroy() {
  if (languageToken_) Framework::LocalizationManager::onLanguageChanged().Remove(languageToken_);
  languageToken_ = 0;
}

void UIFreeIAPItem::RefreshTitle() {
  if (engine::Label* label = titleLabel.Get()) label->SetText(titleName.localized());
}

// Without a save the item counts as not taken and stays visible.
void UIFreeIAPItem::FollowTakenFlag() {
  auto save = Data::DataCenter::Instance().PlayerSave();
  gameObject()->SetActive(!(save && save->freeEnergyBought()));
}

void UIFreeIAPItem::Buy() {
  engine::Handle<UIFreeIAPItem> self(this);
  Data::DataCenter::Instance().GetDataPlayer().ClaimOneTimeFreeEnergy([self](bool taken) {
    // A refusal is handled before the self check, so the reload is requested even if this item is
    // gone by then.
    if (!taken) {
      if (UI::IScreenFlow* flow = UI::ScreenFlow::Current()) flow->ReloadGame();
      return;
    }
    if (!self) return;
    self->FollowTakenFlag();
    if (UI::UIEnergyAlertConfig* alert = self->successAlert.Get()) {
      alert->energy = FreeEnergy();
      alert->Show(true);
    }
  });
}

}  // namespace Lanternfall::Platform
