#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Label.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferReward.h"
#include "foundation/shop/KestrixShopSlot.h"
#include "foundation/util/events/LockFreeHandlerList.h"
#include "localization/manager/LocalizableString.h"
#include "ui/config/UIEnergyAlertConfig.h"

namespace Lanternfall::Platform {

// One energy offer of the shop, bound to a category slot of the server's
// shop. It resolves its offer once, when it wakes; its price comes from the
// store products and shows as soon as purchases know it.
class UIIAPItem : public engine::Component {
 public:
  using Offer = std::shared_ptr<const Kestrix::BaseGame::KestrixShopOffer>;
  using Reward = std::shared_ptr<const Kestrix::BaseGame::KestrixShopOfferReward>;
  using BuyCallback = std::function<void(bool success, Reward reward)>;

  static constexpr const char* LocalizationKeyEnergy = "SHOP_ENERGY";

  UIIAPItem() = default;
  UIIAPItem(const UIIAPItem& other);

  // Buys a shop offer with a store cost: (true, its reward) once the purchase
  // was validated and granted, (false, none) when validation, redeem or claim
  // failed or the offer names no store product; nothing when the store made
  // no purchase. The waiting view covers the screen meanwhile.
  static void BuyIAP(const Offer& offer, BuyCallback callback);
  // The offer of a category slot of the server's shop: false when there is no
  // shop, category or slot; true with none when the slot's offer is unknown.
  static bool TryGetShopOffer(const std::string& category, const std::string& slotId, Offer& offer);
  // The store product id of that offer; false with none on any failure.
  static bool TryGetBundleId(const std::string& category, const std::string& slotId,
                             Kestrix::BaseGame::Nullable<std::string>& bundleId);

  // The buy button.
  void Buy();
  void UpdatePrice();

  void RemapReferences(const engine::CloneMap& map) override;

  const std::shared_ptr<Kestrix::BaseGame::KestrixShopSlot>& slot() const { return shopSlot; }
  const Offer& offer() const { return shopOffer; }
  const Kestrix::BaseGame::Nullable<std::string>& bundle() const { return bundleId; }

  std::string shopCategory;
  std::string shopSlotId;
  engine::Handle<engine::Label> titleLabel;
  engine::Handle<engine::Label> priceLabel;
  engine::Handle<engine::GameObject> titleLoading;
  engine::Handle<engine::GameObject> priceLoading;
  engine::Handle<engine::Button> btn;
  engine::Handle<UI::UIEnergyAlertConfig> successAlert;
  Framework::LocalizableString titleName;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Setup();
  void OnLanguageChanged();
  void UpdateInteractable();

  std::shared_ptr<Kestrix::BaseGame::KestrixShopSlot> shopSlot;
  Offer shopOffer;
  Kestrix::BaseGame::Nullable<std::string> bundleId;
  Framework::Utils::LockFreeHandlerList<>::Token languageToken_ = 0;
};

}  // namespace Lanternfall::Platform
