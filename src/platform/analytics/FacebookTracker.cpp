/*
 * Turns game milestones into app events for the social network. Every event passes through
 * TrackAppEvent, which drops it while the kit is not initialised. The first-time decisions are
 * made before that check, from stored counters, so an event that is dropped still uses up its
 * turn.
 */
#include "platform/analytics/FacebookTracker.h"

#include "platform/analytics/FacebookAppEvents.h"
#include "platform/analytics/PreferenceCounter.h"
#include "platform/kits/AppEventsKitStandIn.h"

namespace Lanternfall::Platform {

using engine::json::JsonValue;

void FacebookTracker::TrackAppEvent(const std::string& logEvent, std::optional<float> valueToSum, JsonValue parameters) {
  if (!AppEventsKitStandIn::IsInitialized()) return;
  AppEventsKitStandIn::LogAppEvent(logEvent, valueToSum, std::move(parameters));
}

void FacebookTracker::TrackTutorialCompletion() {
  // Take gives the count before this call, so only the first completion is reported.
  if (PreferenceCounter::Take(TUTORIAL_COMPLETION_COUNT) == 0) TrackAppEvent(FacebookAppEvents::TUTORIAL_COMPLETION);
}

void FacebookTracker::TrackPurchase(const std::string& bundleId, float revenue, const std::string& currency) {
  // One Take for each purchase: 0 adds the first-purchase event, 1 the second-purchase event, and
  // higher counts add none. If the first purchase was dropped, the next one still counts as the
  // second.
  const int count = PreferenceCounter::Take(PURCHASE_COUNT);
  JsonValue parameters = JsonValue::MakeObject();
  parameters.Set("fb_content_id", bundleId);
  parameters.Set("fb_num_items", revenue);
  parameters.Set("fb_currency", currency);
  if (count == 1)
    TrackAppEvent(FacebookAppEvents::SECOND_PURCHASE, std::nullopt, parameters);
  else if (count == 0)
    TrackAppEvent(FacebookAppEvents::FIRST_PURCHASE, std::nullopt, parameters);
  // The parameters are copied into the calls above, not moved, because this event needs them as
  // well.
  TrackAppEvent(FacebookAppEvents::PURCHASE, std::nullopt, parameters);
}

void FacebookTracker::TrackShopVisit() {
  // A first visit logs two events, the first-visit one and then the plain one.
  if (PreferenceCounter::Take(SHOP_VISIT_COUNT) == 0) TrackAppEvent(FacebookAppEvents::FIRST_IAP_SHOP_VISIT);
  TrackAppEvent(FacebookAppEvents::IAP_SHOP_VISIT);
}

void FacebookTracker::TrackChapterAchieved(int32_t chapter) {
  JsonValue parameters = JsonValue::MakeObject();
  // Set as an integer here, while AppsFlyerUtility sends the chapter as text.
  parameters.Set("fb_content_id", chapter);
  TrackAppEvent(FacebookAppEvents::CHAPTER_ACHIEVED, std::nullopt, std::move(parameters));
}

}  // namespace Lanternfall::Platform
