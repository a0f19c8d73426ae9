#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

// The game's app events with the social network, logged only while its kit is
// initialised. First-time events are decided by counters in the preference
// store, which advance on every call, logged or not.
class FacebookTracker {
 public:
  static constexpr const char* TUTORIAL_COMPLETION_COUNT = "fb_t_c_c";
  static constexpr const char* PURCHASE_COUNT = "fb_p_c";
  static constexpr const char* SHOP_VISIT_COUNT = "fb_s_v_c";

  // parameters: an object of the event's parameters, or null for none.
  static void TrackAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                            engine::json::JsonValue parameters = engine::json::JsonValue());
  static void TrackTutorialCompletion();
  static void TrackPurchase(const std::string& bundleId, float revenue, const std::string& currency);
  static void TrackShopVisit();
  static void TrackChapterAchieved(int32_t chapter);
};

}  // namespace Lanternfall::Platform
