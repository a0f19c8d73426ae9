#pragma once
#include <string>

#include "foundation/util/singletons/SingleComponent.h"

namespace Lanternfall::Platform {

// The rewarded-video manager, as far as the title starts it: the kit gets the
// player's user id and starts. The stand-in kit never has a video.
class AdsManager : public Framework::Utils::SingleComponent<AdsManager> {
 public:
  // Called after each login with the device id.
  void Initialize(const std::string& userId);
  int initializeCount() const { return initializeCount_; }

 private:
  int initializeCount_ = 0;
};

}  // namespace Lanternfall::Platform
