#pragma once
#include "platform/social/SocialData.h"

namespace Lanternfall::Platform {

// The social platforms, as far as the title reads them: the current group's
// settings. No sign-in kit exists here.
class SocialManager {
 public:
  static SocialManager& Instance();

  const SocialData& CurrentSocialData() const { return currentSocialData_; }
  void SetCurrentSocialData(SocialData data) { currentSocialData_ = std::move(data); }

 private:
  SocialData currentSocialData_;
};

}  // namespace Lanternfall::Platform
