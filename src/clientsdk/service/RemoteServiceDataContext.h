#pragma once
#include <memory>
#include <string>

#include "foundation/world/GameWorld.h"
#include "foundation/world/IPlayerDataObserver.h"
#include "foundation/world/IPlayerDataSaver.h"
#include "foundation/base/IRandom.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/tracking/WakeClient.h"

namespace Kestrix::ClientSDK {

class IRemoteServiceGameConfigLoader;
class IRemoteServiceLiveEventConfigLoader;

// The session of the current login, held by the remote service and read and
// written by the action worker. The service adds its collaborators beside it.
class RemoteServiceDataContext {
 public:
  virtual ~RemoteServiceDataContext() = default;

  // Sent as "s-sid" with every batch; none before the first login.
  Kestrix::BaseGame::Nullable<std::string> SessionId;
  Kestrix::BaseGame::Nullable<std::string> ProfileId;
  Kestrix::BaseGame::Nullable<std::string> ProfileName;
  std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld;
  // Shared by every replay handler of the session.
  std::shared_ptr<Kestrix::BaseGame::IRandom> SharedRandom;
  // Tracking client put into every handler context; may be null.
  std::shared_ptr<Kestrix::BaseGame::WakeClient> Wake;

  // The world's parts; none without a world.
  std::shared_ptr<Kestrix::BaseGame::PlayerData> PlayerData() const {
    return GameWorld ? GameWorld->Player() : nullptr;
  }
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> ConfigCollection() const {
    return GameWorld ? GameWorld->ConfigCollection() : nullptr;
  }
  std::shared_ptr<Kestrix::BaseGame::LiveEventCollection> LiveEventCollection() const {
    return GameWorld ? GameWorld->LiveEventData() : nullptr;
  }

  // The remote service's collaborators, shared with the game.
  std::shared_ptr<IRemoteServiceGameConfigLoader> ConfigLoader;
  std::shared_ptr<IRemoteServiceLiveEventConfigLoader> LiveEventConfigLoader;
  std::shared_ptr<Kestrix::BaseGame::IPlayerDataSaver> PlayerDataSaver;
  std::shared_ptr<Kestrix::BaseGame::IPlayerDataObserver> PlayerDataObserver;
};

}  // namespace Kestrix::ClientSDK
