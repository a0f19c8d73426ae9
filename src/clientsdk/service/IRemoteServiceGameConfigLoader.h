#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigDTO.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {
class GameConfigCollection;
}

namespace Kestrix::ClientSDK {

// The game's configuration loader: the login merges the server's
// configurations into it and builds the player's world over its collection.
class IRemoteServiceGameConfigLoader {
 public:
  using ConfigList = std::vector<std::shared_ptr<Kestrix::BaseGame::GameConfigDTO>>;

  virtual ~IRemoteServiceGameConfigLoader() = default;
  virtual void LoadFromGameServer(const Kestrix::BaseGame::Nullable<ConfigList>& updatedGameConfigList,
                                  const Kestrix::BaseGame::Nullable<std::string>& version,
                                  const Kestrix::BaseGame::Nullable<std::string>& tag) = 0;
  virtual std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> GetGameConfigCollection() = 0;
};

}  // namespace Kestrix::ClientSDK
