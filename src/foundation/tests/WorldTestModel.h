#pragma once
// Player-data records, proxies and a factory for the world-model tests. Every
// proxy step and every saver and observer call goes into one journal, so a
// test can compare the whole order of events.
#include <memory>
#include <string>
#include <vector>

#include "foundation/world/DataProxy.h"
#include "foundation/world/GameData.h"
#include "foundation/world/IPlayerDataObserver.h"
#include "foundation/world/IPlayerDataSaver.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/world/PlayerDataFactory.h"

namespace world_test {

using Kestrix::BaseGame::Nullable;

// The default energy of 5 and the unset name let a test tell an untouched record from an assigned
// one.
struct SaveRecord : Kestrix::BaseGame::GameData {
  int32_t energy = 5;
  Nullable<std::string> name;
};

// Starts with an empty map rather than null, so entries can be added without creating the map
// first.
struct ItemsRecord : Kestrix::BaseGame::GameData {
  Nullable<Kestrix::BaseGame::OrderedMap<std::string, int32_t>> items = Kestrix::BaseGame::OrderedMap<std::string, int32_t>();
};

using Journal = std::vector<std::string>;

// Holds an R; a record of another class leaves it without one, as the game's proxies do.
template <class R>
class JournalProxy : public Kestrix::BaseGame::DataProxy {
 public:
  JournalProxy(std::string key, std::shared_ptr<Journal> journal) : key(std::move(key)), journal(std::move(journal)) {}

  // Journals before the cast, so an assignment that leaves the proxy empty is still recorded.
  void AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) override {
    journal->push_back("Assign:" + key);
    // The cast gives null for null data or for a record of another class, and the previous record
    // is released either way.
    record = std::dynamic_pointer_cast<R>(std::move(gameData));
  }
  // Hands out the held record itself, not a copy: changes made through the pointer show in the
  // proxy. Null after a mismatched assignment.
  std::shared_ptr<Kestrix::BaseGame::GameData> GetGameData() const override { return record; }
  void PostLoad(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs) override {
    journal->push_back("PostLoad:" + key);
    // The base step still runs, after the entry, so whatever it journals would follow "PostLoad:"
    // and the key.
    DataProxy::PostLoad(std::move(configs));
  }
  void OnMigration(const std::string& profileId, const std::shared_ptr<Kestrix::BaseGame::IRandom>&,
                   const std::shared_ptr<Kestrix::BaseGame::WakeClient>&) override {
    journal->push_back("Migrate:" + key + ":" + profileId);
  }

  // Filled with a default record from the start, so GetGameData is not null before the first
  // assignment.
  std::shared_ptr<R> record = std::make_shared<R>();

 private:
  std::string key;
  std::shared_ptr<Journal> journal;
};

// Five keys: three over SaveRecord, two over ItemsRecord.
class TestFactory : public Kestrix::BaseGame::PlayerDataFactory {
 public:
  // A test may pass fewer keys or another order. CreateProxy doesn't consult this list: it throws
  // for a name outside its five, even one listed here.
  explicit TestFactory(std::shared_ptr<Journal> journal,
                       std::vector<std::string> keys = {"Save", "Progress", "Album", "Items", "Wallet"})
      : journal(std::move(journal)), keys(std::move(keys)) {}

  std::vector<std::string> GetProxyTypes() override { return keys; }
  std::shared_ptr<Kestrix::BaseGame::DataProxy> CreateProxy(const std::string& type) override;
  void InitNewPlayerData(const std::string& profileId, Kestrix::BaseGame::PlayerData& playerData,
                         const std::shared_ptr<Kestrix::BaseGame::GameConfigCollection>& gameConfigCollection,
                         const std::shared_ptr<Kestrix::BaseGame::IRandom>& randomGenerator, int64_t actionTime,
                         const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient) override;

  // Null until InitNewPlayerData runs, then the latest player passed to it. Not owned.
  Kestrix::BaseGame::PlayerData* newPlayer = nullptr;

 private:
  std::shared_ptr<Journal> journal;
  std::vector<std::string> keys;
};

// Each save adds one journal entry and one element to saved, so the n-th "Saver:" entry belongs to
// saved[n].
class JournalSaver : public Kestrix::BaseGame::IPlayerDataSaver {
 public:
  explicit JournalSaver(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
  void Save(Kestrix::BaseGame::PlayerData&, const std::string& key,
            const std::shared_ptr<Kestrix::BaseGame::GameData>& data) override {
    journal->push_back("Saver:" + key);
    saved.push_back(data);
  }
  // Shares the records with the caller, so later edits to a record are visible here too.
  std::vector<std::shared_ptr<Kestrix::BaseGame::GameData>> saved;

 private:
  std::shared_ptr<Journal> journal;
};

class JournalObserver : public Kestrix::BaseGame::IPlayerDataObserver {
 public:
  explicit JournalObserver(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
  void OnPlayerDataUpdated(Kestrix::BaseGame::PlayerData&, const std::string& eventType,
                           const Kestrix::BaseGame::PlayerDataUpdateEventParameter* parameter) override;
  void OnPostLoad(Kestrix::BaseGame::PlayerData&) override { journal->push_back("OnPostLoad"); }

 private:
  std::shared_ptr<Journal> journal;
};

}  // namespace world_test
