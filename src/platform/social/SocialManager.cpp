#include "platform/social/SocialManager.h"

namespace Lanternfall::Platform {

SocialManager& SocialManager::Instance() {
  static SocialManager manager;
  return manager;
}

}  // namespace Lanternfall::Platform
