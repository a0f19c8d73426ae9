/*
 * Holds one live-event collection and its version number for the remote service, starting with a
 * new collection at version 0 and replacing both together on an update, so that the two getters
 * answer with a matching pair.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "clientsdk/service/IRemoteServiceLiveEventConfigLoader.h"
#include "foundation/liveevent/LiveEventCollection.h"

namespace LnF::Game {

// The game's live-event source for the remote service; held in memory only.
class LiveEventConfigureLoader : public Kestrix::ClientSDK::IRemoteServiceLiveEventConfigLoader {
 public:
  LiveEventConfigureLoader() : mLiveEventCollection(std::make_shared<Kestrix::BaseGame::LiveEventCollection>()) {}

  // Takes what is given without comparing: a null collection or a lower version replaces the
  // present one too.
  void UpdateLocalLiveEvent(std::shared_ptr<Kestrix::BaseGame::LiveEventCollection> liveEventCollection,
                            int64_t version) override {
    mLiveEventCollection = std::move(liveEventCollection);
    mVersion = version;
  }
  std::shared_ptr<Kestrix::BaseGame::LiveEventCollection> GetLiveEventCollection() override { return mLiveEventCollection; }
  int64_t GetVersion() override { return mVersion; }

 private:
  std::shared_ptr<Kestrix::BaseGame::LiveEventCollection> mLiveEventCollection;
  int64_t mVersion = 0;
};

}  // namespace LnF::Game
