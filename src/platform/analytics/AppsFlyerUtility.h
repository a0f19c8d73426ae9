#pragma once
#include <cstdint>
#include <string>

namespace Lanternfall::Platform {

// The game's attribution events. First-time events are decided by counters in
// the preference store, which advance on every call, sent or not.
class AppsFlyerUtility {
 public:
  static constexpr const char* TUTORIAL_COMPLETION_COUNT = "af_t_c_c";
  static constexpr const char* PURCHASE_COUNT = "af_p_c";
  static constexpr const char* SHOP_VISIT_COUNT = "af_s_v_c";

  static void TrackCustomAppLaunch();
  static void TrackTutorialCompletion();
  static void TrackPurchase(const std::string& bundleId, float revenue, const std::string& currency);
  static void TrackShopVisit();
  static void TrackChapterAchieved(int32_t chapter);
};

}  // namespace Lanternfall::Platform
