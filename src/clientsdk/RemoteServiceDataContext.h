#pragma once
#include <memory>
#include <string>

#include "foundation/GameWorld.h"
#include "foundation/IRandom.h"
#include "foundation/SerializableDataBase.h"
#include "foundation/WakeClient.h"

namespace Kestrix::ClientSDK {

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
};

}  // namespace Kestrix::ClientSDK
