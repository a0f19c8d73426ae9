/*
 * Plugs the platform's wave generator and game trackers into the shared Data::FacadeServices
 * object, filling only empty slots, so a repeated Install adds no duplicates.
 */
#include "platform/analytics/TrackerServices.h"

#include <memory>

#include "game/facade/FacadeServices.h"
#include "platform/analytics/AppsFlyerUtility.h"
#include "platform/analytics/ClientWaveGenerator.h"
#include "platform/analytics/FacebookTracker.h"

namespace Lanternfall::Platform {

namespace {

// Bridges the virtual tracker interface to a class T whose two functions are static.
template <class T>
class StaticGameTracker final : public Data::IGameTracker {
 public:
  void TrackChapterAchieved(int32_t chapter) override { T::TrackChapterAchieved(chapter); }
  void TrackTutorialCompletion() override { T::TrackTutorialCompletion(); }
};

}  // namespace

void TrackerServices::Install() {
  auto& facades = Data::FacadeServices::Current();
  if (!facades.sigmaWaveGenerator)
    facades.sigmaWaveGenerator = [] { return std::make_shared<ClientWaveGenerator>(); };
  // One tracker already present keeps both of these out.
  if (facades.trackers.empty())
    facades.trackers = {std::make_shared<StaticGameTracker<AppsFlyerUtility>>(),
                        std::make_shared<StaticGameTracker<FacebookTracker>>()};
}

}  // namespace Lanternfall::Platform
