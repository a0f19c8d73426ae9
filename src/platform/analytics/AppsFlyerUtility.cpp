/*
 * Turns game milestones into attribution events, building the attributes here and sending them
 * through AppsFlyerManager::TrackEvent. Tutorial, purchase and shop events first take a number
 * from a stored counter, which decides whether a first-time event goes out. Launch and chapter
 * events use no counter and are sent on each call.
 */
#include "platform/analytics/AppsFlyerUtility.h"

#include "engine/text/NumberText.h"
#include "platform/analytics/AppsFlyerManager.h"
#include "platform/analytics/AppsFlyerMandatoryEvents.h"
#include "platform/analytics/PreferenceCounter.h"

namespace Lanternfall::Platform {

namespace {

using Attributes = AppsFlyerManager::Attributes;

void Track(const char* eventName, const Kestrix::BaseGame::Nullable<Attributes>& attributes = std::nullopt) {
  AppsFlyerManager::TrackEvent(eventName, attributes);
}

}  // namespace

void AppsFlyerUtility::TrackCustomAppLaunch() { Track(AppsFlyerMandatoryEvents::CUSTOM_APP_LAUNCH); }

void AppsFlyerUtility::TrackTutorialCompletion() {
  // Take gives the count before this call, so 0 means the first completion; later ones send
  // nothing.
  if (PreferenceCounter::Take(TUTORIAL_COMPLETION_COUNT) == 0) Track(AppsFlyerMandatoryEvents::TUTORIAL_COMPLETION);
}

void AppsFlyerUtility::TrackPurchase(const std::string& bundleId, float revenue, const std::string& currency) {
  // Taken once and kept, because a second Take for the other comparison would count the same
  // purchase twice.
  const int count = PreferenceCounter::Take(PURCHASE_COUNT);
  Attributes attributes;
  attributes.Add("af_content_id", bundleId);
  // The float's default text: seven significant digits.
  attributes.Add("af_revenue", engine::text::FormatGeneral(revenue, 7));
  attributes.Add("af_currency", currency);
  // Count 0 sends the first-purchase event and 1 the second-purchase event, each followed by the
  // plain one; from 2 on only the plain one goes out.
  if (count == 1)
    Track(AppsFlyerMandatoryEvents::SECOND_PURCHASE, attributes);
  else if (count == 0)
    Track(AppsFlyerMandatoryEvents::FIRST_PURCHASE, attributes);
  Track(AppsFlyerMandatoryEvents::PURCHASE, attributes);
}

void AppsFlyerUtility::TrackShopVisit() {
  if (PreferenceCounter::Take(SHOP_VISIT_COUNT) == 0) Track(AppsFlyerMandatoryEvents::FIRST_IAP_SHOP_VISIT);
  Track(AppsFlyerMandatoryEvents::IAP_SHOP_VISIT);
}

void AppsFlyerUtility::TrackChapterAchieved(int32_t chapter) {
  Attributes attributes;
  // Attributes hold only text, so chapter 7 is sent as "7".
  attributes.Add("af_content_id", std::to_string(chapter));
  Track(AppsFlyerMandatoryEvents::CHAPTER_ACHIEVED, attributes);
}

}  // namespace Lanternfall::Platform
