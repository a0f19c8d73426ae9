#pragma once
#include <cstdint>
#include <memory>

namespace Kestrix::BaseGame {
class LiveEventCollection;
}

namespace Kestrix::ClientSDK {

// The game's keeper of the live events and their revision.
class IRemoteServiceLiveEventConfigLoader {
 public:
  virtual ~IRemoteServiceLiveEventConfigLoader() = default;
  virtual void UpdateLocalLiveEvent(std::shared_ptr<Kestrix::BaseGame::LiveEventCollection> liveEventCollection,
                                    int64_t version) = 0;
  virtual std::shared_ptr<Kestrix::BaseGame::LiveEventCollection> GetLiveEventCollection() = 0;
  virtual int64_t GetVersion() = 0;
};

}  // namespace Kestrix::ClientSDK
