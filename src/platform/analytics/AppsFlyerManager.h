#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/base/OrderedMap.h"

namespace Lanternfall::Platform {

// Starts the install-attribution kit when it is created and sends its events.
// One instance for the run, kept across scene loads; a later one destroys its
// own scene object.
class AppsFlyerManager : public engine::Component {
 public:
  using Attributes = Kestrix::BaseGame::OrderedMap<std::string, std::string>;

  // Set with the scene.
  std::string appsFlyerDevKey;
  std::string iosAppleID;  // not used on this platform
  bool debug = true;

  static AppsFlyerManager* instance() { return instance_.Get(); }
  // False until the kit is started; never false again.
  static bool isInited;

  static void InitSDK(const std::string& key, const std::string& iosAppleID, bool debug, const std::string& callbackGoName);
  // Before the kit started: the warning "AppsFlyer is not inited." and nothing is sent.
  static void TrackEvent(const std::string& eventName, const Kestrix::BaseGame::Nullable<Attributes>& attributes);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Handle<AppsFlyerManager> instance_;
};

}  // namespace Lanternfall::Platform
