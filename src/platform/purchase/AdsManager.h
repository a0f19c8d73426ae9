#pragma once
#include <functional>
#include <string>

#include "foundation/util/singletons/SingleComponent.h"

namespace Lanternfall::Platform {

// Wraps the rewarded-video advert kit: started after each login, tells whether
// a video is ready, shows one and tells the caller when it was closed.
class AdsManager : public Framework::Utils::SingleComponent<AdsManager> {
 public:
  using Callback = std::function<void(bool)>;
  static constexpr const char* LogPrefix = "AdsManager ";

  // Called after each login with the device id. The handlers are subscribed
  // once however often it runs, so each shown video calls back once.
  void Initialize(const std::string& userId);
  bool Available();
  // Keeps callback (replacing the one kept) and shows the ready video; with
  // none ready, callback(false) at once.
  void PlayVideo(Callback callback);

  // The kit's events.
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdRewardedEvent(const std::string& placement);
  void VideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdShowFailedEvent(const std::string& error);
  void VideoStartEvent();
  void VideoEndEvent();
  // The kit's initialisation result; not subscribed.
  void RewardedVideoInitSuccessEvent();
  void RewardedVideoInitFailEvent(const std::string& error);

  int initializeCount() const { return initializeCount_; }

 protected:
  void OnDestroy() override;

 private:
  template <class Visit>
  void ForEachHandler(Visit visit);
  void Subscribe();
  void Unsubscribe();

  Callback callback_;
  int initializeCount_ = 0;
  bool subscribed_ = false;
};

}  // namespace Lanternfall::Platform
