#pragma once
#include <string>

namespace Lanternfall::Platform {

// Advert helpers for a banner and a rewarded unit of the advert network. The
// unit ids and the keywords are the network account's values, supplied with a
// build through SetAccount; a build without them has none.
class PubUtils {
 public:
  struct Account {
    std::string tabletAdUnit;
    std::string phoneAdUnit;
    std::string tabletRewardedAdUnit;
    std::string phoneRewardedAdUnit;
    std::string keywords;
  };
  static void SetAccount(Account account);

  // The screen's diagonal is above 6.5 inches; a 6.5-inch screen is a phone's.
  // Without the screen's dots per inch (0 or less) it counts as a phone.
  static bool IsTabletDevice();
  static bool IsTabletDevice(int widthPixels, int heightPixels, float dpi);
  static std::string GetADUnit();
  static std::string GetRewardedADUnit();
  static std::string GetAdKeywords();
  static std::string GetRewardedAdKeywords();

  // The screen's dots per inch as the platform reports it; none known here.
  static void SetScreenDpi(float dpi);
};

}  // namespace Lanternfall::Platform
