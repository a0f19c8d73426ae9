#include "game/save/PlayerDataLoadExtension.h"

#include <exception>
#include <stdexcept>
#include <typeindex>

#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"
#include "foundation/world/DataProxy.h"
#include "foundation/world/GameData.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace LnF::Game {

void PlayerDataLoadExtension::LoadFromOfflineJsons(Kestrix::BaseGame::PlayerData& playerData, const JsonTexts& jsons,
                                                   const std::string& profileId,
                                                   const std::shared_ptr<Kestrix::BaseGame::IRandom>& random,
                                                   const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient) {
  auto factory = Kestrix::BaseGame::PlayerDataFactory::Instance();
  if (!factory) throw std::logic_error("No player-data factory installed");
  auto library = Kestrix::BaseGame::SerializableDataLibrary::Instance();
  if (!library) throw std::logic_error("No record registry");

  Kestrix::BaseGame::PlayerData::GameDataMap records;
  for (const std::string& key : factory->GetProxyTypes()) {
    const std::string* text = jsons.Find(key);
    if (!text) continue;
    auto fresh = factory->CreateProxy(key)->GetGameData();
    if (!fresh) throw std::logic_error("The proxy of " + key + " holds no record");
    const auto& record = *fresh;
    try {
      auto tree = engine::json::JsonValue::Parse(*text);
      std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> read;
      library->SerializeFromJsonObject(&tree, std::type_index(typeid(record)), read);
      auto data = std::dynamic_pointer_cast<Kestrix::BaseGame::GameData>(read);
      if (!data) throw std::runtime_error("not a record of its class");
      records.Set(key, data);
    } catch (const std::exception& error) {
      // A damaged file must not stop the start: its proxy keeps the new record.
      engine::Log::Error("Local save " + key + " is unreadable and is ignored: " + error.what());
    }
  }
  playerData.Load(records, profileId, random, wakeClient);
}

}  // namespace LnF::Game
