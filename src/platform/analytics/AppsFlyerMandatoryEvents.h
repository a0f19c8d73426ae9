/*
 * Keeps as compile-time strings the event names that AppsFlyerUtility hands to
 * AppsFlyerManager::TrackEvent.
 */
#pragma once

namespace Lanternfall::Platform {

// Names of the install-attribution events the game sends.
struct AppsFlyerMandatoryEvents {
  static constexpr const char* CUSTOM_APP_LAUNCH = "app_launch";
  static constexpr const char* TUTORIAL_COMPLETION = "af_tutorial_completion";
  // Sent in addition to PURCHASE, not in its place: a first purchase sends this name and then
  // PURCHASE, both with the same attributes.
  static constexpr const char* FIRST_PURCHASE = "af_first_purchase";
  static constexpr const char* SECOND_PURCHASE = "af_second_purchase";
  static constexpr const char* PURCHASE = "af_purchase";
  static constexpr const char* FIRST_IAP_SHOP_VISIT = "af_first_iap_shop_visit";
  static constexpr const char* IAP_SHOP_VISIT = "af_iap_shop_visit";
  static constexpr const char* CHAPTER_ACHIEVED = "af_chapter_achieved";
};

}  // namespace Lanternfall::Platform
