/*
 * Chooses the advert unit ids by screen size, tablet or phone, from account values and a screen
 * density kept for the whole process. Both must be set before the getters are called: until then
 * the ids are empty and the screen counts as a phone's.
 */
#include "platform/purchase/PubUtils.h"

#include <cmath>

#include "engine/device/Screen.h"

namespace Lanternfall::Platform {

namespace {

constexpr double kTabletDiagonalInches = 6.5;

PubUtils::Account& account() {
  static PubUtils::Account a;
  return a;
}

float& screenDpi() {
  static float dpi = 0;
  return dpi;
}

}  // namespace

void PubUtils::SetAccount(Account value) { account() = std::move(value); }
void PubUtils::SetScreenDpi(float dpi) { screenDpi() = dpi; }

bool PubUtils::IsTabletDevice(int widthPixels, int heightPixels, float dpi) {
  // Written as a negation so that a not-a-number density is refused too, along with 0 and below.
  if (!(dpi > 0)) return false;
  const double width = widthPixels / static_cast<double>(dpi);
  const double height = heightPixels / static_cast<double>(dpi);
  // For example, 1080 x 1920 pixels at 320 dpi are 3.375 x 6 inches with a diagonal of about 6.88,
  // a tablet; at 400 dpi the diagonal is about 5.51, a phone.
  return std::sqrt(width * width + height * height) > kTabletDiagonalInches;
}

bool PubUtils::IsTabletDevice() { return IsTabletDevice(engine::Screen::width(), engine::Screen::height(), screenDpi()); }

std::string PubUtils::GetADUnit() { return IsTabletDevice() ? account().tabletAdUnit : account().phoneAdUnit; }

std::string PubUtils::GetRewardedADUnit() {
  return IsTabletDevice() ? account().tabletRewardedAdUnit : account().phoneRewardedAdUnit;
}

std::string PubUtils::GetAdKeywords() { return account().keywords; }
std::string PubUtils::GetRewardedAdKeywords() { return account().keywords; }

}  // namespace Lanternfall::Platform
