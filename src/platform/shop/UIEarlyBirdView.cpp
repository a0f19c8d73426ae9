/*
 * Shows a time-limited discount on an energy offer and sells it through UIIAPItem's purchase path.
 * Enabling the view checks the window, starts the countdown, then resolves the discounted offer
 * and the two prices from the server's shop and the store products. The active flags of the energy
 * and price labels record what could be resolved, and the buy button follows them, so it is set
 * last. The countdown runs as a routine until time runs out or the view is disabled.
 */
#include "platform/shop/UIEarlyBirdView.h"

#include <cmath>
#include <cstdio>

#include "engine/time/Time.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/facade/DataCenter.h"
#include "platform/analytics/AppsFlyerUtility.h"
#include "platform/analytics/FacebookTracker.h"
#include "platform/shop/ShopViewParts.h"
#include "platform/shop/UIIAPItem.h"

namespace Lanternfall::Platform {

using Kestrix::BaseGame::Nullable;

namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

// A time component as "d2" writes it: at least two digits.
std::string TwoDigits(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

// Counts only the first reward item; an offer without one gives 0.
int32_t FirstAmount(const UIEarlyBirdView::Offer& offer) {
  auto item = ShopViewParts::FirstRewardItem(offer);
  return item ? item->itemAmount : 0;
}

}  // namespace

// The resolved offer, the bundle ids and the running timer are not copied: a clone fills its own
// in OnEnable.
UIEarlyBirdView::UIEarlyBirdView(const UIEarlyBirdView& other)
    : UI::UIView(other),
      energyLabel(other.energyLabel),
      energyStr(other.energyStr),
      curPriceLabel(other.curPriceLabel),
      prevPriceLabel(other.prevPriceLabel),
      leftTimeLabel(other.leftTimeLabel),
      earlyBirdLabel(other.earlyBirdLabel),
      leftDaysStr(other.leftDaysStr),
      leftHoursStr(other.leftHoursStr),
      successAlert(other.successAlert),
      titleLoading(other.titleLoading),
      priceLoading(other.priceLoading),
      btn(other.btn) {}

void UIEarlyBirdView::RemapReferences(const engine::CloneMap& map) {
  UI::UIView::RemapReferences(map);
  map.Remap(energyLabel);
  map.Remap(curPriceLabel);
  map.Remap(prevPriceLabel);
  map.Remap(leftTimeLabel);
  map.Remap(earlyBirdLabel);
  map.Remap(successAlert);
  map.Remap(titleLoading);
  map.Remap(priceLoading);
  map.Remap(btn);
}

// The result goes negative once the window has passed, so callers test for <= 0 as well as for
// none. With discountDays 3 and an opening 86400 seconds ago, it is 259200 - 86400 = 172800.
std::optional<double> UIEarlyBirdView::RemainingSeconds() {
  auto& center = Data::DataCenter::Instance();
  auto config = center.EarlybirdConfig();
  auto bundle = config ? config->bundle : nullptr;
  if (!bundle || !bundle->earlybirdId || bundle->earlybirdId->empty()) return std::nullopt;
  auto save = center.PlayerSave();
  int64_t opened = 0;
  if (!save || !save->TryGetEarlybirdBundle(bundle->earlybirdId, opened)) return std::nullopt;
  return static_cast<double>(int64_t{bundle->discountDays} * kSecondsPerDay - (center.ServerTime() - opened));
}

UIEarlyBirdView::Offer UIEarlyBirdView::GetShopOffer(const std::string& category, const std::string& slotId) {
  UIIAPItem::Offer found;
  UIIAPItem::TryGetShopOffer(category, slotId, found);
  return found;
}

// True can still come with no price text, when the product has no formatted price; callers then
// show an empty label.
bool UIEarlyBirdView::TryGetPrice(const std::string& bundleId, Nullable<std::string>& price) {
  price = std::nullopt;
  std::shared_ptr<StoreProduct> product;
  if (bundleId.empty() || !ShopViewParts::TryGetProduct(bundleId, product)) return false;
  price = product->formattedPrice;
  return true;
}

void UIEarlyBirdView::HideView() { Close(); }

void UIEarlyBirdView::OnEnable() {
  auto config = Data::DataCenter::Instance().EarlybirdConfig();
  auto bundle = config ? config->bundle : nullptr;
  const std::optional<double> remaining = RemainingSeconds();
  // The window can be over or never opened by the time the view is enabled, so it closes before
  // any visit is tracked.
  if (!bundle || !remaining || *remaining <= 0) {
    HideView();
    return;
  }
  timer_ = StartRoutine(StartTimer(*remaining));
  // Both labels go back to their loading look first, since flags left from an earlier showing
  // would otherwise enable the button for data not resolved this time.
  ShopViewParts::SetShown(energyLabel, titleLoading, false);
  ShopViewParts::SetShown(curPriceLabel, priceLoading, false);
  AppsFlyerUtility::TrackShopVisit();
  FacebookTracker::TrackShopVisit();

  // The id can be dereferenced here because RemainingSeconds gives a value only for a non-empty
  // earlybirdId.
  if (engine::Label* label = earlyBirdLabel.Get())
    label->SetText(Framework::LocalizableString(*bundle->earlybirdId, {int64_t{bundle->discount}}).localized());

  offer = GetShopOffer(bundle->currentCategory.value_or(""), bundle->currentSlotId.value_or(""));
  curBundleId = std::nullopt;
  if (offer) {
    curBundleId = offer->iapCost ? offer->iapCost->bundleId : std::nullopt;
    energyStr.SetArguments({int64_t{FirstAmount(offer)}});
    if (engine::Label* label = energyLabel.Get()) label->SetText(energyStr.localized());
    ShopViewParts::SetShown(energyLabel, titleLoading, true);
  }
  // Without an offer curBundleId is none, the lookup gets an empty id and fails, and the price
  // keeps its loading look.
  Nullable<std::string> price;
  if (TryGetPrice(curBundleId.value_or(""), price)) {
    if (engine::Label* label = curPriceLabel.Get()) label->SetText(price.value_or(""));
    ShopViewParts::SetShown(curPriceLabel, priceLoading, true);
  }

  // The full price is only for comparison and has no part in enabling the button. Its label is
  // hidden when the original offer is missing.
  Offer original = GetShopOffer(bundle->originalCategory.value_or(""), bundle->originalSlotId.value_or(""));
  engine::Label* previous = prevPriceLabel.Get();
  if (original) {
    originalBundleId = original->iapCost ? original->iapCost->bundleId : std::nullopt;
    if (TryGetPrice(originalBundleId.value_or(""), price) && previous) {
      previous->SetText(price.value_or(""));
      previous->gameObject()->SetActive(true);
    }
  } else if (previous) {
    previous->gameObject()->SetActive(false);
  }

  if (engine::Button* button = btn.Get())
    button->SetInteractable(ShopViewParts::IsShown(energyLabel) && ShopViewParts::IsShown(curPriceLabel));
}

// The timer handle is cleared so that the next OnEnable starts a fresh countdown from server time.
void UIEarlyBirdView::OnDisable() {
  if (timer_.IsRunning()) StopRoutine(timer_);
  timer_ = {};
}

engine::Routine UIEarlyBirdView::StartTimer(double remaining) {
  bool first = true;
  while (true) {
    // The first pass shows the full remaining time at once; later passes take off the frame time
    // before drawing.
    if (!first) {
      remaining -= engine::Time::deltaTime();
      if (remaining <= 0) {
        Close();
        co_return;
      }
    }
    first = false;
    // Whole seconds are split by integer division. 93784 gives 1 day, 26 % 24 = 2 hours and is
    // written as "01" and "02"; 7500 has no full day, so it gives 2 hours and 5 minutes, "02" and
    // "05".
    const auto total = static_cast<int64_t>(std::floor(remaining));
    const int64_t days = total / kSecondsPerDay;
    const int64_t hours = total / 3600 % 24;
    const int64_t minutes = total / 60 % 60;
    Framework::LocalizableString& left = days >= 1 ? leftDaysStr : leftHoursStr;
    left.ClearArguments();
    if (days >= 1)
      left.SetArguments({TwoDigits(days), TwoDigits(hours)});
    else
      left.SetArguments({TwoDigits(hours), TwoDigits(minutes)});
    if (engine::Label* label = leftTimeLabel.Get()) label->SetText(left.localized());
    co_await engine::NextFrame{};
  }
}

void UIEarlyBirdView::Buy() {
  // The purchase ends later, perhaps after the view is destroyed, so the callback holds a handle
  // and checks it before touching the view.
  engine::Handle<UIEarlyBirdView> self(this);
  UIIAPItem::BuyIAP(offer, [self](bool success, UIIAPItem::Reward) {
    if (!success || !self) return;
    if (UI::UIEnergyAlertConfig* alert = self->successAlert.Get()) {
      alert->energy = FirstAmount(self->offer);
      alert->Show(true);
    }
  });
}

}  // namespace Lanternfall::Platform
