/*
 * Sells one energy offer per item and holds the purchase routine that other shop code shares. On
 * waking, an item resolves category, slot, offer and first reward, then fills its title and price;
 * the price is tried again on enable because store products can arrive later. The button is
 * enabled only while both labels are shown, so label updates must come before UpdateInteractable.
 * BuyIAP covers the screen with the waiting view, starts the purchase, and reports tracking events
 * and the reward once it is validated.
 */
#include "platform/shop/UIIAPItem.h"

#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/analytics/AppsFlyerUtility.h"
#include "platform/analytics/FacebookTracker.h"
#include "platform/analytics/PollexCommon.h"
#include "platform/shop/ShopViewParts.h"
#include "ui/screens/ScreenFlow.h"

namespace Lanternfall::Platform {

using Kestrix::BaseGame::Nullable;

// Resolved shop data and the language token stay behind. A copied token would let the clone's
// OnDestroy remove the original's subscription.
UIIAPItem::UIIAPItem(const UIIAPItem& other)
    : engine::Component(other),
      shopCategory(other.shopCategory),
      shopSlotId(other.shopSlotId),
      titleLabel(other.titleLabel),
      priceLabel(other.priceLabel),
      titleLoading(other.titleLoading),
      priceLoading(other.priceLoading),
      btn(other.btn),
      successAlert(other.successAlert),
      titleName(other.titleName) {}

void UIIAPItem::RemapReferences(const engine::CloneMap& map) {
  map.Remap(titleLabel);
  map.Remap(priceLabel);
  map.Remap(titleLoading);
  map.Remap(priceLoading);
  map.Remap(btn);
  map.Remap(successAlert);
}

void UIIAPItem::BuyIAP(const Offer& offer, BuyCallback callback) {
  // A missing offer, a missing store cost and a missing id all end up as none and take the same
  // failure path below.
  const Nullable<std::string> productId = offer && offer->iapCost ? offer->iapCost->bundleId : std::nullopt;
  ShopViewParts::OpenWaiting();
  engine::Log::Info("IAP  Buy  Button CLicked");
  if (!productId || productId->empty()) {
    ShopViewParts::CloseWaiting();
    engine::Log::Error("IAP  Buy  Button CLicked, but bundleId is null");
    if (callback) callback(false, nullptr);
    return;
  }
  // Reward and id are captured by value because the purchase can end after the caller's offer has
  // been replaced or released.
  Reward reward = offer->reward;
  const std::string id = *productId;
  const bool started = ShopViewParts::Purchase(id, [callback, reward, id](const ShopViewParts::Finish& finish) {
    ShopViewParts::CloseWaiting();
    // The store made no purchase, for example when the player backs out: the waiting view closes
    // and the callback is not called, so callers must not count on an answer.
    if (finish.purchaseResult == 0) return;
    // The caller hears of the failure first, and then the game leaves for the home screen.
    if (!finish.vaild) {
      if (callback) callback(false, nullptr);
      if (UI::IScreenFlow* flow = UI::ScreenFlow::Current()) flow->GoHome(0);
      return;
    }
    // Only validated purchases get this far, so the trackers count no failed ones. Without a
    // product the events carry an empty currency and a price of 0.
    const std::string currency = finish.product ? finish.product->currency_iso.value_or("") : std::string();
    const float price = finish.product ? finish.product->price : 0.0f;
    PollexCommon::SendEventCustomPlayerIAP(finish.orderId, finish.vantorelTransactionId, id, currency, price);
    AppsFlyerUtility::TrackPurchase(id, price, currency);
    FacebookTracker::TrackPurchase(id, price, currency);
    if (callback) callback(true, reward);
  });
  // Purchases do not know the product (not initialised, or the store did not
  // list it): no finish will come, so the waiting view must not stay up.
  if (!started) {
    ShopViewParts::CloseWaiting();
    engine::Log::Error("IAP  Buy  Button CLicked, but the store has no product " + id);
  }
}

bool UIIAPItem::TryGetShopOffer(const std::string& category, const std::string& slotId, Offer& offer) {
  offer = nullptr;
  auto shop = ShopViewParts::CurrentShop();
  if (!shop) return false;
  auto found = shop->GetCategory(category);
  if (!found) return false;
  auto slot = found->GetSlot(slotId);
  if (!slot) return false;
  // The slot exists but its offer may not, so callers must check offer for null even after true.
  offer = shop->GetOffer(slot->offerId);
  return true;
}

bool UIIAPItem::TryGetBundleId(const std::string& category, const std::string& slotId, Nullable<std::string>& bundleId) {
  bundleId = std::nullopt;
  Offer offer;
  if (!TryGetShopOffer(category, slotId, offer) || !offer || !offer->iapCost) return false;
  bundleId = offer->iapCost->bundleId;
  return true;
}

void UIIAPItem::Awake() { Setup(); }

void UIIAPItem::Setup() {
  // Starts in the loading look with the button disabled, so an early return below leaves an item
  // that cannot be bought.
  ShopViewParts::SetShown(titleLabel, titleLoading, false);
  ShopViewParts::SetShown(priceLabel, priceLoading, false);
  UpdateInteractable();
  engine::Log::Info("UIIAPItem initialized " + shopCategory + ":" + shopSlotId);
  bundleId = std::nullopt;

  auto shop = ShopViewParts::CurrentShop();
  if (!shop) {
    engine::Log::Error("UIIAPItem Failed to Get Shop");
    return;
  }
  auto category = shop->GetCategory(shopCategory);
  if (!category) {
    engine::Log::Error("UIIAPItem Failed to GetCategory " + shopCategory);
    return;
  }
  shopSlot = category->GetSlot(shopSlotId);
  if (!shopSlot) {
    engine::Log::Error("UIIAPItem Failed to GetSlot " + shopCategory + ":" + shopSlotId);
    return;
  }
  Offer offer = shop->GetOffer(shopSlot->offerId);
  // A slot whose offer is unknown is left in its loading look without an error, unlike the broken
  // offers below, which throw.
  if (!offer) return;

  const std::string where = "UIIAPItem " + shopCategory + ":" + shopSlotId + " try to ";
  if (!offer->iapCost)
    throw std::runtime_error(where + "load " + offer->offerId.value_or("") + ", but the offer is not an iap offer");
  auto item = ShopViewParts::FirstRewardItem(offer);
  if (!item)
    throw std::runtime_error(where + "load " + offer->offerId.value_or("") + ", but the reward is not valid");

  // Stored only after the store cost and the first reward item were found, so a non-null shopOffer
  // had both when it was set.
  shopOffer = offer;
  bundleId = offer->iapCost->bundleId;
  engine::Log::Info("UIIAPItem bundleId " + bundleId.value_or(""));
  engine::Log::Info(engine::text::Format("UIIAPItem reward {0} * {1}", item->itemId.value_or(""), item->itemAmount));
  titleName.SetArguments({int64_t{item->itemAmount}});
  ShopViewParts::SetShown(titleLabel, titleLoading, true);

  // Only item id "0" has a title key here; a missing id also differs from "0" and throws.
  if (item->itemId != std::string("0")) {
    // The offer stays: once its price is known it can still be bought, under
    // the title the scene gave the label.
    throw std::runtime_error(where + "provide reward " + item->itemId.value_or("") + ", but missed localization key");
  }
  // The amount was set as an argument above, so the text can be built as soon as the key is in
  // place.
  titleName.stringID = std::string(LocalizationKeyEnergy);
  if (engine::Label* label = titleLabel.Get()) label->SetText(titleName.localized());
  // The price goes first, because the button state is read from the label flags that UpdatePrice
  // sets.
  UpdatePrice();
  UpdateInteractable();

  // The handler outlives this call, so it holds a handle and not a bare pointer to the item.
  engine::Handle<UIIAPItem> self(this);
  languageToken_ = Framework::LocalizationManager::onLanguageChanged().Add([self](const std::string&) {
    if (self) self->OnLanguageChanged();
  });
}

// A token of 0 means Setup ended before subscribing, and there is nothing to remove.
void UIIAPItem::OnDestroy() {
  if (languageToken_) Framework::LocalizationManager::onLanguageChanged().Remove(languageToken_);
  languageToken_ = 0;
}

// Picks up a price that was not yet known when the item woke, and enables the button with it.
void UIIAPItem::OnEnable() {
  UpdatePrice();
  UpdateInteractable();
}

void UIIAPItem::OnLanguageChanged() {
  if (engine::Label* label = titleLabel.Get()) label->SetText(titleName.localized());
  UpdatePrice();
}

void UIIAPItem::UpdatePrice() {
  engine::Label* label = priceLabel.Get();
  // Without a product id the text is blanked but the label is not marked as shown, so the button
  // stays disabled after Setup's reset.
  if (!bundleId || bundleId->empty()) {
    if (label) label->SetText("");
    return;
  }
  std::shared_ptr<StoreProduct> product;
  // An unknown product leaves the label and its placeholder as they are, so a price already shown
  // is kept.
  if (!ShopViewParts::TryGetProduct(*bundleId, product)) return;
  if (label) label->SetText(product->formattedPrice.value_or(""));
  ShopViewParts::SetShown(priceLabel, priceLoading, true);
}

void UIIAPItem::UpdateInteractable() {
  if (engine::Button* button = btn.Get())
    button->SetInteractable(ShopViewParts::IsShown(titleLabel) && ShopViewParts::IsShown(priceLabel));
}

void UIIAPItem::Buy() {
  engine::Handle<UIIAPItem> self(this);
  // The amount is read from the item's own offer, not from the reward passed in; both come from
  // the offer handed to BuyIAP.
  BuyIAP(shopOffer, [self](bool success, Reward reward) {
    if (!success || !self) return;
    UI::UIEnergyAlertConfig* alert = self->successAlert.Get();
    if (!alert) return;
    auto item = ShopViewParts::FirstRewardItem(self->shopOffer);
    alert->energy = item ? item->itemAmount : 0;
    alert->Show(true);
  });
}

}  // namespace Lanternfall::Platform
