/*
 * Starts the attribution kit when the scene's component wakes and passes events on to it. Awake
 * claims the single instance and calls InitSDK, which configures and starts the kit, sets isInited
 * and sends the launch event. TrackEvent depends on that flag and not on the instance, so events
 * can still be sent after the component is gone.
 */
#include "platform/analytics/AppsFlyerManager.h"

#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "platform/analytics/AppsFlyerUtility.h"
#include "platform/kits/AttributionKitStandIn.h"

namespace Lanternfall::Platform {

bool AppsFlyerManager::isInited = false;
engine::Handle<AppsFlyerManager> AppsFlyerManager::instance_;

void AppsFlyerManager::Awake() {
  // A duplicate returns before InitSDK, so the kit is not started a second time.
  if (instance_ && instance_.Get() != this) {
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  // The kit reports to this object by name; this component handles none of its callbacks.
  const std::string& name = gameObject()->name();
  InitSDK(appsFlyerDevKey, name, debug, name);
}

void AppsFlyerManager::OnDestroy() {
  // A duplicate being destroyed must not clear the handle of the instance that stays.
  if (instance_.Get() == this) instance_.Reset();
}

void AppsFlyerManager::InitSDK(const std::string& key, const std::string& iosAppleID, bool debug,
                               const std::string& callbackGoName) {
  (void)iosAppleID;
  AttributionKitStandIn::SetDevKey(key);
  AttributionKitStandIn::SetIsDebug(debug);
  AttributionKitStandIn::SetAppID(engine::DeviceInfo::packageName());
  AttributionKitStandIn::StartSDK(key, callbackGoName);
  // Has to precede the launch event, which passes through TrackEvent and would otherwise be
  // dropped with the warning.
  isInited = true;
  AppsFlyerUtility::TrackCustomAppLaunch();
}

void AppsFlyerManager::TrackEvent(const std::string& eventName, const Kestrix::BaseGame::Nullable<Attributes>& attributes) {
  if (!isInited) {
    engine::Log::Warning("AppsFlyer is not inited.");
    return;
  }
  AttributionKitStandIn::SendEvent(eventName, attributes ? *attributes : Attributes());
}

}  // namespace Lanternfall::Platform
