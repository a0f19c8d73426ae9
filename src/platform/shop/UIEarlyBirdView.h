#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Label.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "localization/manager/LocalizableString.h"
#include "ui/config/UIEnergyAlertConfig.h"
#include "ui/core/UIView.h"

namespace Lanternfall::Platform {

// The early-bird discount: the discounted energy offer next to the full
// price, for the configured days from the player's first opening of the
// bundle, with a countdown that closes the view when the window ends.
class UIEarlyBirdView : public UI::UIView {
 public:
  using Offer = std::shared_ptr<const Kestrix::BaseGame::KestrixShopOffer>;

  UIEarlyBirdView() = default;
  UIEarlyBirdView(const UIEarlyBirdView& other);

  // Seconds left of the early-bird window by server time; none when no
  // bundle is configured or the player never opened it.
  static std::optional<double> RemainingSeconds();

  // The buy button.
  void Buy();
  // The offer of a category slot; none when the shop, category, slot or offer is missing.
  static Offer GetShopOffer(const std::string& category, const std::string& slotId);
  // The store's price text; false with none for an empty id or an unknown product.
  static bool TryGetPrice(const std::string& bundleId, Kestrix::BaseGame::Nullable<std::string>& price);
  // The countdown, one step per frame.
  engine::Routine StartTimer(double remaining);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<engine::Label> energyLabel;
  Framework::LocalizableString energyStr;
  engine::Handle<engine::Label> curPriceLabel;
  engine::Handle<engine::Label> prevPriceLabel;
  engine::Handle<engine::Label> leftTimeLabel;
  engine::Handle<engine::Label> earlyBirdLabel;
  Framework::LocalizableString leftDaysStr;
  Framework::LocalizableString leftHoursStr;
  engine::Handle<UI::UIEnergyAlertConfig> successAlert;
  engine::Handle<engine::GameObject> titleLoading;
  engine::Handle<engine::GameObject> priceLoading;
  engine::Handle<engine::Button> btn;

  const Kestrix::BaseGame::Nullable<std::string>& currentBundleId() const { return curBundleId; }
  const Kestrix::BaseGame::Nullable<std::string>& originalBundle() const { return originalBundleId; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Hides the view; one opened for the player closes as such.
  void HideView();

  Kestrix::BaseGame::Nullable<std::string> curBundleId;
  Kestrix::BaseGame::Nullable<std::string> originalBundleId;
  Offer offer;
  engine::RoutineHandle timer_;
};

}  // namespace Lanternfall::Platform
