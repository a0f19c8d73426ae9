/*
 * Shows rewarded videos through the advert kit and passes the outcome to one kept callback.
 * Initialize subscribes the handlers and starts the kit, and PlayVideo keeps the callback and
 * shows the video. The kit's events then bring the answer: true on a close, false on a failed
 * show. The other handlers only log.
 */
#include "platform/purchase/AdsManager.h"

#include "engine/device/Log.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "platform/kits/AdvertKitStandIn.h"

namespace Lanternfall::Platform {

namespace {

void LogEvent(const char* name) { engine::Log::Info(std::string(AdsManager::LogPrefix) + name); }

// A missing configuration, a missing Android section or an unset id each give an empty key.
std::string AppKey() {
  const auto& config = GameGlobalConfigManager::Instance().CurrentConfig();
  return config && config->androidConfig ? config->androidConfig->IronSourceId.value_or("") : "";
}

}  // namespace

// Visits each kit event with the handler subscribed to it.
template <class Visit>
void AdsManager::ForEachHandler(Visit visit) {
  // Subscribe and Unsubscribe both walk this one list, so an event added here is also removed
  // again. The visitor has to be generic, as the events differ in their argument types.
  visit(AdvertKitStandIn::onRewardedVideoAdOpenedEvent(), &AdsManager::RewardedVideoAdOpenedEvent);
  visit(AdvertKitStandIn::onRewardedVideoAdRewardedEvent(), &AdsManager::RewardedVideoAdRewardedEvent);
  visit(AdvertKitStandIn::onRewardedVideoAdClosedEvent(), &AdsManager::RewardedVideoAdClosedEvent);
  visit(AdvertKitStandIn::onRewardedVideoAvailabilityChangedEvent(), &AdsManager::VideoAvailabilityChangedEvent);
  visit(AdvertKitStandIn::onRewardedVideoAdShowFailedEvent(), &AdsManager::RewardedVideoAdShowFailedEvent);
  visit(AdvertKitStandIn::onRewardedVideoAdStartedEvent(), &AdsManager::VideoStartEvent);
  visit(AdvertKitStandIn::onRewardedVideoAdEndedEvent(), &AdsManager::VideoEndEvent);
}

void AdsManager::Subscribe() {
  ForEachHandler([this](auto& event, auto handler) { event.Add(this, handler); });
  subscribed_ = true;
}

void AdsManager::Unsubscribe() {
  ForEachHandler([this](auto& event, auto handler) { event.Remove(this, handler); });
  subscribed_ = false;
}

void AdsManager::Initialize(const std::string& userId) {
  ++initializeCount_;
  // Again at each login: the earlier subscription gives way, so a video's
  // close is heard once.
  if (subscribed_) Unsubscribe();
  // The handlers are in place before the kit starts, so an event raised during Init is heard.
  Subscribe();
  AdvertKitStandIn::SetUserId(userId);
  AdvertKitStandIn::Init(AppKey());
}

bool AdsManager::Available() { return AdvertKitStandIn::IsRewardedVideoAvailable(); }

void AdsManager::PlayVideo(Callback callback) {
  if (!Available()) {
    // The callback kept from an earlier video is not touched on this path.
    if (callback) callback(false);
    return;
  }
  // Kept before the video is shown, so an event raised during that call already finds it.
  callback_ = std::move(callback);
  AdvertKitStandIn::ShowRewardedVideo();
}

void AdsManager::RewardedVideoAdClosedEvent() {
  LogEvent("RewardedVideoAdClosedEvent");
  if (callback_) callback_(true);
}

void AdsManager::RewardedVideoAdShowFailedEvent(const std::string& error) {
  (void)error;
  LogEvent("RewardedVideoAdShowFailedEvent");
  // The caller waits for one answer: a video that never showed earned nothing,
  // and no later close may answer again.
  if (Callback callback = std::move(callback_)) {
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This
    // happens before the call, because the callback may itself call PlayVideo and its new callback
    // must not be wiped.
    callback_ = nullptr;
    callback(false);
  }
}

void AdsManager::RewardedVideoAdOpenedEvent() { LogEvent("RewardedVideoAdOpenedEvent"); }
void AdsManager::RewardedVideoAdRewardedEvent(const std::string& placement) {
  (void)placement;
  LogEvent("RewardedVideoAdRewardedEvent");
}
void AdsManager::VideoAvailabilityChangedEvent(bool available) {
  (void)available;
  LogEvent("VideoAvailabilityChangedEvent");
}
void AdsManager::VideoStartEvent() { LogEvent("VideoStartEvent"); }
void AdsManager::VideoEndEvent() { LogEvent("VideoEndEvent"); }
void AdsManager::RewardedVideoInitSuccessEvent() { LogEvent("RewardedVideoInitSuccessEvent"); }
void AdsManager::RewardedVideoInitFailEvent(const std::string& error) {
  (void)error;
  LogEvent("RewardedVideoInitFailEvent");
}

// The kit's events do not belong to this component, so its handlers have to be removed before it
// goes; otherwise an event could call a destroyed object. Nothing is removed if Initialize never
// ran.
void AdsManager::OnDestroy() {
  if (subscribed_) Unsubscribe();
}

}  // namespace Lanternfall::Platform
