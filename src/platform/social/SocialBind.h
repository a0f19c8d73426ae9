#pragma once
#include <future>

#include "foundation/util/singletons/SingleComponent.h"

namespace Lanternfall::Platform {

// The social-account binding, as far as the title waits for it: without a
// sign-in kit no account is signed in, so the silent check ends at once.
class SocialBind : public Framework::Utils::SingleComponent<SocialBind> {
 public:
  std::shared_future<void> AutoBind(bool force);
  bool IsBoundSocialToken() const { return false; }
};

}  // namespace Lanternfall::Platform
