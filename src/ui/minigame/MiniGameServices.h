#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Lanternfall::UI {

// What the card game needs of the platform services (rewarded videos and the
// game trackers), installed by the app flow. Without it no video plays and
// the tracker is dropped.
class IMiniGameServices {
 public:
  virtual ~IMiniGameServices() = default;
  // Plays a rewarded video; watched is false when none could be shown.
  virtual void PlayVideo(std::function<void(bool watched)> done) = 0;
  // The tracker "mini_game".
  virtual void SendMiniGameTracker(const std::string& itemId, int32_t itemAmount, int32_t isClaim) = 0;

  static std::shared_ptr<IMiniGameServices> Current();
  static void Install(std::shared_ptr<IMiniGameServices> services);
};

// A label that shows an energy amount, whatever library draws it.
class IEnergyAmountDisplay {
 public:
  virtual ~IEnergyAmountDisplay() = default;
  virtual void SetEnergy(int energy) = 0;
};

}  // namespace Lanternfall::UI
