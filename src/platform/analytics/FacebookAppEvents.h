#pragma once

namespace Lanternfall::Platform {

// Names of the app events the game logs with the social network.
struct FacebookAppEvents {
  static constexpr const char* TUTORIAL_COMPLETION = "fb_tutorial_completion";
  static constexpr const char* FIRST_PURCHASE = "fb_first_purchase";
  static constexpr const char* SECOND_PURCHASE = "fb_second_purchase";
  static constexpr const char* PURCHASE = "fb_purchase";
  static constexpr const char* FIRST_IAP_SHOP_VISIT = "fb_first_iap_shop_visit";
  static constexpr const char* IAP_SHOP_VISIT = "fb_iap_shop_visit";
  static constexpr const char* CHAPTER_ACHIEVED = "fb_chapter_achieved";
};

}  // namespace Lanternfall::Platform
