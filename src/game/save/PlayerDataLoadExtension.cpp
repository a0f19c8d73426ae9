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

namespace {

using Trees = Kestrix::BaseGame::OrderedMap<std::string, engine::json::JsonValue>;

// The records of the given keys, each read afresh from its tree so that no
// attempt sees a record an earlier one changed. Trees that do not read are
// left out of `trees` by the first pass, so this throws only for the registry.
Kestrix::BaseGame::PlayerData::GameDataMap Records(Kestrix::BaseGame::PlayerDataFactory& factory,
                                                   const Kestrix::BaseGame::SerializableDataLibrary& library,
                                                   const Trees& trees) {
  Kestrix::BaseGame::PlayerData::GameDataMap records;
  for (const auto& [key, tree] : trees) {
    auto fresh = factory.CreateProxy(key)->GetGameData();
    if (!fresh) throw std::logic_error("The proxy of " + key + " holds no record");
    const auto& record = *fresh;
    std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> read;
    library.SerializeFromJsonObject(&tree, std::type_index(typeid(record)), read);
    auto data = std::dynamic_pointer_cast<Kestrix::BaseGame::GameData>(read);
    if (!data) throw std::runtime_error("not a record of its class");
    records.Set(key, data);
  }
  return records;
}

void Ignored(const std::string& key, const std::exception& error) {
  engine::Log::Error("Local save " + key + " is unreadable and is ignored: " + error.what());
}

}  // namespace

void PlayerDataLoadExtension::LoadFromOfflineJsons(Kestrix::BaseGame::PlayerData& playerData, const JsonTexts& jsons,
                                                   const std::string& profileId,
                                                   const std::shared_ptr<Kestrix::BaseGame::IRandom>& random,
                                                   const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient) {
  auto factory = Kestrix::BaseGame::PlayerDataFactory::Instance();
  if (!factory) throw std::logic_error("No player-data factory installed");
  auto library = Kestrix::BaseGame::SerializableDataLibrary::Instance();
  if (!library) throw std::logic_error("No record registry");

  // A damaged file must not stop the start: its proxy keeps the new record.
  Trees trees;
  for (const std::string& key : factory->GetProxyTypes()) {
    const std::string* text = jsons.Find(key);
    if (!text) continue;
    try {
      auto tree = engine::json::JsonValue::Parse(*text);
      Trees one;
      one.Set(key, tree);
      Records(*factory, *library, one);
      trees.Set(key, std::move(tree));
    } catch (const std::exception& error) {
      Ignored(key, error);
    }
  }
  try {
    playerData.Load(Records(*factory, *library, trees), profileId, random, wakeClient);
    return;
  } catch (const std::exception& error) {
    if (trees.empty()) throw;
    engine::Log::Warning(std::string("Local saves do not load together, looking for the damaged one: ") + error.what());
  }
  // A record that reads but does not load (post-load or migration refuses
  // it) is found by adding the files one at a time, each attempt on new
  // proxies. A failure without any file is not the saves' and propagates.
  Trees kept;
  playerData.CreateDataProxies();
  playerData.Load({}, profileId, random, wakeClient);
  bool lastLoaded = true;
  for (const auto& [key, tree] : trees) {
    Trees attempt = kept;
    attempt.Set(key, tree);
    playerData.CreateDataProxies();
    try {
      playerData.Load(Records(*factory, *library, attempt), profileId, random, wakeClient);
      kept = std::move(attempt);
      lastLoaded = true;
    } catch (const std::exception& error) {
      Ignored(key, error);
      lastLoaded = false;
    }
  }
  if (lastLoaded) return;
  playerData.CreateDataProxies();
  playerData.Load(Records(*factory, *library, kept), profileId, random, wakeClient);
}

}  // namespace LnF::Game
