/*
 * Connects the card game's service interface to the platform: Install hands the interface one
 * shared adapter, which passes video requests on to AdsManager and packs a mini-game result into
 * tracker content for ClientTrackerExtensions. The adapter keeps no state, and PlayVideo leaves it
 * to AdsManager to call the done callback.
 */
#include "platform/purchase/MiniGamePlatformServices.h"

#include <memory>

#include "platform/analytics/ClientTrackerExtensions.h"
#include "platform/analytics/trackers/MiniGameTrackerContent.h"
#include "platform/purchase/AdsManager.h"
#include "ui/minigame/MiniGameServices.h"

namespace Lanternfall::Platform {

namespace {

class Services final : public UI::IMiniGameServices {
 public:
  void PlayVideo(std::function<void(bool)> done) override { AdsManager::Instance()->PlayVideo(std::move(done)); }
  void SendMiniGameTracker(const std::string& itemId, int32_t itemAmount, int32_t isClaim) override {
    auto content = std::make_shared<MiniGameTrackerContent>();
    content->itemId = itemId;
    content->itemAmount = itemAmount;
    content->isClaim = isClaim;
    ClientTrackerExtensions::Send(std::move(content));
  }
};

}  // namespace

void MiniGamePlatformServices::Install() { UI::IMiniGameServices::Install(std::make_shared<Services>()); }

}  // namespace Lanternfall::Platform
