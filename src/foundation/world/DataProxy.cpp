/*
 * Supplies the default behaviour of a proxy: it keeps the configurations and passes a save on to
 * the owner.
 */
#include "foundation/world/DataProxy.h"

#include "foundation/world/PlayerData.h"

namespace Kestrix::BaseGame {

void DataProxy::PostLoad(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> gameConfigCollection) {
  GameConfigCollection = std::move(gameConfigCollection);
}

void DataProxy::OnMigration(const std::string&, const std::shared_ptr<IRandom>&, const std::shared_ptr<WakeClient>&) {}

void DataProxy::Save() {
  // There is no owner until SetPlayerData gives one.
  if (playerData) playerData->Save();
}

Nullable<std::string> DataProxy::GetDefaultTypeKey() const { return std::nullopt; }

}  // namespace Kestrix::BaseGame
