#pragma once
#include <string>

namespace Lanternfall::Platform {

// Gives the album and the secret-scene picture their sharing: the link
// share with its QR code, the referral code and the tracker "share_post".
class AlbumSharePlatformServices {
 public:
  static void Install();
  // The sharing kit's name of one of its platform numbers; the number itself for one it does not name.
  static std::string PlatformName(int platform);
};

}  // namespace Lanternfall::Platform
