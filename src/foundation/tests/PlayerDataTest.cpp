// The player world model: proxies in factory order, the two loading roads,
// saving, lookups, update events, the A/B-group proxy and the world's swaps.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldTestModel.h"
#include "foundation/world/ABGroupData.h"
#include "foundation/world/ABGroupDataProxy.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/world/GameWorld.h"
#include "foundation/world/InvalidPlayerDataProxyTypeException.h"
#include "foundation/shop/KestrixShop.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/world/PlayerData.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/tracking/WakeClient.h"

using namespace Kestrix::BaseGame;
using world_test::ItemsRecord;
using world_test::Journal;
using world_test::JournalProxy;
using world_test::SaveRecord;

namespace {

// Installs a test factory for the life of one test and hands out players built from it. Factory,
// saver and observer write into the same journal, so a test can check the order of calls across
// them. The journal is declared first because the other two members are constructed from it.
struct World {
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<world_test::TestFactory> factory = std::make_shared<world_test::TestFactory>(journal);
  std::shared_ptr<world_test::JournalSaver> saver = std::make_shared<world_test::JournalSaver>(journal);

  World() { PlayerDataFactory::SetInstance(factory); }
  // Runs also when an ASSERT leaves the test early, so the next test does not find this world's
  // factory still installed.
  ~World() { PlayerDataFactory::SetInstance(nullptr); }

  // The player is built from the installed factory, so a World must exist first. The journal is
  // cleared last, which leaves only the calls the test itself causes; entries of an earlier player
  // in the same World are lost too.
  std::unique_ptr<PlayerData> NewPlayer(bool withObserver = true) {
    auto player = std::make_unique<PlayerData>(nullptr);
    if (withObserver) player->SetDataObserver(std::make_shared<world_test::JournalObserver>(journal));
    journal->clear();
    return player;
  }
};

std::shared_ptr<SaveRecord> Save(int32_t energy, const char* name) {
  auto r = std::make_shared<SaveRecord>();
  r->energy = energy;
  r->name = name;
  return r;
}

}  // namespace

// Both roads assign the two given records and post-load the five proxies in the factory's order.
// Load then migrates the five proxies with the profile id, after the observer's OnPostLoad; the
// login road stops before that step.
TEST(PlayerDataTest, LoadMigratesAndLoginDoesNot) {
  struct Case {
    const char* name;
    bool fromLogin;
    Journal expected;
  };
  // Five proxies are post-loaded though only Save and Items get a record. OnPostLoad is the
  // observer's entry: it is missing in the next test, where the player has no observer.
  const Journal postLoads = {"PostLoad:Save", "PostLoad:Progress", "PostLoad:Album", "PostLoad:Items",
                             "PostLoad:Wallet", "OnPostLoad"};
  Journal local = {"Assign:Save", "Assign:Items"};
  local.insert(local.end(), postLoads.begin(), postLoads.end());
  for (const char* key : {"Save", "Progress", "Album", "Items", "Wallet"})
    local.push_back(std::string("Migrate:") + key + ":p-1");
  Journal login = {"Assign:Save", "Assign:Items"};
  login.insert(login.end(), postLoads.begin(), postLoads.end());

  for (const Case& c : std::vector<Case>{{"local saves (Load)", false, local}, {"login", true, login}}) {
    SCOPED_TRACE(c.name);
    World w;
    auto player = w.NewPlayer();
    PlayerData::GameDataMap records;
    records.Add("Save", Save(7, "Ada"));
    records.Add("Items", std::make_shared<ItemsRecord>());
    if (c.fromLogin) {
      auto dto = std::make_shared<PlayerProfileDTO>();
      dto->gameDataList = records;
      player->LoadFromPlayerProfileDTO("p-1", dto);
    } else {
      player->Load(records, "p-1", std::make_shared<GLibcRandR>(1), std::make_shared<WakeClient>());
    }
    EXPECT_EQ(*w.journal, c.expected);
    EXPECT_EQ(player->ProfileId(), "p-1");
    auto save = player->GetDataProxy<JournalProxy<SaveRecord>>("Save");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->DataOwner(), player.get());
    EXPECT_EQ(save->record->energy, 7);
  }
}

TEST(PlayerDataTest, RecordsTheFactoryDoesNotListOrThatAreMissing) {
  World w;
  auto player = w.NewPlayer(false);
  // Kept as a pointer so that the later check compares object identity: a new record with equal
  // values would not pass.
  auto fresh = player->GetDataProxy<JournalProxy<SaveRecord>>("Progress")->record;
  auto dto = std::make_shared<PlayerProfileDTO>();
  dto->gameDataList->Add("Retired", Save(1, "old"));  // no proxy: ignored
  dto->gameDataList->Add("Progress", nullptr);        // lost in reading: the fresh record stays
  dto->gameDataList->Add("Save", Save(9, "Bo"));
  player->LoadFromPlayerProfileDTO("p-2", dto);

  EXPECT_EQ(player->GetDataProxy<JournalProxy<SaveRecord>>("Progress")->record, fresh);
  EXPECT_EQ(player->GetDataProxy<JournalProxy<SaveRecord>>("Save")->record->name, "Bo");
  // Wallet was not sent at all: it keeps its constructed record and still post-loads.
  EXPECT_EQ(player->GetDataProxy<JournalProxy<SaveRecord>>("Wallet")->record->energy, 5);
  // Retired and the null Progress leave no Assign entry, and without an observer there is no
  // OnPostLoad.
  EXPECT_EQ(*w.journal, (Journal{"Assign:Save", "PostLoad:Save", "PostLoad:Progress", "PostLoad:Album",
                                 "PostLoad:Items", "PostLoad:Wallet"}));

  // A profile without records, or none at all, still runs post-load.
  for (auto empty : {std::make_shared<PlayerProfileDTO>(), std::shared_ptr<PlayerProfileDTO>()}) {
    w.journal->clear();
    player->LoadFromPlayerProfileDTO("p-2", empty);
    EXPECT_EQ(w.journal->size(), 5u);
  }
}

TEST(PlayerDataTest, SaveHandsEveryRecordToTheSaverInKeyOrder) {
  World w;
  auto player = w.NewPlayer(false);
  player->Save();  // no saver yet
  EXPECT_TRUE(w.journal->empty());

  player->SetDataSaver(w.saver);
  auto items = player->GetDataProxy<DataProxy>("Items");
  items->Save();  // a proxy saves its whole owner, changed or not
  const Journal all = {"Saver:Save", "Saver:Progress", "Saver:Album", "Saver:Items", "Saver:Wallet"};
  EXPECT_TRUE(w.journal->empty()) << "owners are set by post-load";
  // Post-loading gives the proxies their owner, which is what the next Save goes through. Its own
  // journal entries are dropped before the check.
  player->PostLoad();
  w.journal->clear();
  items->Save();
  EXPECT_EQ(*w.journal, all);
  ASSERT_EQ(w.saver->saved.size(), 5u);
  // Index 3 is Items in the order Save, Progress, Album, Items, Wallet. Equal pointers mean the
  // saver got the proxy's own record, not a copy.
  EXPECT_EQ(w.saver->saved[3], items->GetGameData());

  // A proxy that outlives its player data saves nothing.
  player.reset();
  w.journal->clear();
  items->Save();
  EXPECT_TRUE(w.journal->empty());
}

// Two failures are told apart: a known key with the wrong proxy type answers null, an unknown key
// throws. Callers that are unsure of the type must check for null.
TEST(PlayerDataTest, ProxyLookup) {
  World w;
  auto player = w.NewPlayer();
  EXPECT_NE(player->GetDataProxy<JournalProxy<ItemsRecord>>("Album"), nullptr);
  EXPECT_EQ(player->GetDataProxy<JournalProxy<SaveRecord>>("Album"), nullptr);
  EXPECT_THROW(player->GetDataProxy<DataProxy>("Nope"), std::out_of_range);
}

// Uses no World, because the first half needs the factory to be absent and the second needs one
// with a key that has no proxy type.
TEST(PlayerDataTest, ConstructionFailures) {
  PlayerDataFactory::SetInstance(nullptr);
  EXPECT_THROW(PlayerData(nullptr), std::logic_error);

  auto journal = std::make_shared<Journal>();
  PlayerDataFactory::SetInstance(
      std::make_shared<world_test::TestFactory>(journal, std::vector<std::string>{"Save", "Nope"}));
  try {
    PlayerData player(nullptr);
    FAIL() << "built";
  } catch (const InvalidPlayerDataProxyTypeException& e) {
    EXPECT_STREQ(e.what(), "PlayerDataProxy type registration not found for: Nope");
  }
  PlayerDataFactory::SetInstance(nullptr);
}

TEST(PlayerDataTest, NewPlayerGoesToTheInstalledFactory) {
  World w;
  auto player = w.NewPlayer();
  player->OnNewPlayer("p-3", std::make_shared<GLibcRandR>(1), 1546300800, nullptr);
  // The entry carries the profile id and the number 1546300800, which shows that both arguments
  // reach the factory.
  EXPECT_EQ(*w.journal, Journal{"InitNewPlayerData:p-3:1546300800"});
  EXPECT_EQ(w.factory->newPlayer, player.get());

  // A factory installed later replaces the first one for the next player.
  auto second = std::make_shared<world_test::TestFactory>(w.journal, std::vector<std::string>{"Save"});
  PlayerDataFactory::SetInstance(second);
  EXPECT_EQ(PlayerDataFactory::Instance(), second);
  // Built after the swap, so it has only the proxy of the second factory, and the key Items is
  // unknown to it.
  PlayerData onlySave(nullptr);
  EXPECT_THROW(onlySave.GetDataProxy<DataProxy>("Items"), std::out_of_range);
}

// An entry lists the name, integer, string and object. Kinds not sent show as 0, null and none, so
// "int" with 3 gives Updated:int:3:null:none; the plain event lists its name alone.
TEST(PlayerDataTest, UpdateEventsCarryOneParameter) {
  World w;
  auto player = w.NewPlayer();
  player->OnPlayerDataUpdated("plain");
  player->OnPlayerDataUpdatedWithInt("int", 3);
  player->OnPlayerDataUpdatedWithString("str", std::string("x"));
  player->OnPlayerDataUpdatedWithObject("obj", std::any(1.5));
  EXPECT_EQ(*w.journal, (Journal{"Updated:plain", "Updated:int:3:null:none", "Updated:str:0:x:none",
                                 "Updated:obj:0:null:obj"}));

  auto silent = w.NewPlayer(false);
  silent->OnPlayerDataUpdatedWithInt("int", 3);
  EXPECT_TRUE(w.journal->empty());
}

TEST(PlayerDataTest, ProfileRecordsTravelWithTheirClassNames) {
  World w;
  auto player = w.NewPlayer(false);
  // Records are changed in place through the proxy; the DTO is then built from the same records
  // without a save or load in between.
  player->GetDataProxy<JournalProxy<SaveRecord>>("Save")->record->name = "Ada";
  player->GetDataProxy<JournalProxy<ItemsRecord>>("Items")->record->items->Add("key", 2);
  auto lib = SerializableDataLibrary::CreateInsance();
  Nullable<std::string> text;
  ASSERT_TRUE(lib->SerializeToJsonString(player->SaveToPlayerProfileDTO(), text));
  // Keys come in the factory's order, and each record starts with its class name under s_t, which
  // lets reading make the right class for Save and for Items from the same map.
  EXPECT_EQ(*text,
            R"({"game_data":{"Save":{"s_t":"WorldTestSave","energy":5,"name":"Ada"},)"
            R"("Progress":{"s_t":"WorldTestSave","energy":5,"name":null},)"
            R"("Album":{"s_t":"WorldTestItems","items":{}},)"
            R"("Items":{"s_t":"WorldTestItems","items":{"key":2}},)"
            R"("Wallet":{"s_t":"WorldTestSave","energy":5,"name":null}}})");

  auto back = lib->SerializeFromJsonString<PlayerProfileDTO>(text);
  ASSERT_NE(back, nullptr);
  auto other = w.NewPlayer(false);
  other->LoadFromPlayerProfileDTO("p", back);
  EXPECT_EQ(other->GetDataProxy<JournalProxy<SaveRecord>>("Save")->record->name, "Ada");
  EXPECT_EQ(*other->GetDataProxy<JournalProxy<ItemsRecord>>("Items")->record->items->Find("key"), 2);
}

// 0 stands for no group: unknown, empty and null keys all give it, from the proxy and from the
// data alike. A proxy without data gives 0 and empty text instead of failing.
TEST(ABGroupDataTest, GroupLookupAndText) {
  auto data = std::make_shared<ABGroupData>();
  ABGroupDataProxy proxy;
  EXPECT_EQ(proxy.ParseDataToString(), "");
  EXPECT_EQ(proxy.GetDefaultTypeKey(), "ABGroup");
  data->Groups->Add("a", 1);
  data->Groups->Add("b", 2);
  proxy.AssignGameData(data);
  EXPECT_EQ(proxy.GetGameData(), data);
  EXPECT_EQ(proxy.ParseDataToString(), "a:1;b:2");
  struct Case {
    Nullable<std::string> key;
    int32_t id;
  };
  for (const Case& c : std::vector<Case>{{"a", 1}, {"b", 2}, {"c", 0}, {"", 0}, {std::nullopt, 0}}) {
    EXPECT_EQ(proxy.GetGroupId(c.key), c.id) << c.key.value_or("null");
    EXPECT_EQ(data->GetGroupId(c.key), c.id) << c.key.value_or("null");
  }

  // A record of another class leaves the proxy without data.
  proxy.AssignGameData(std::make_shared<SaveRecord>());
  EXPECT_EQ(proxy.GetGameData(), nullptr);
  // Were the old data kept, the lookup of "a" would still give 1.
  EXPECT_EQ(proxy.GetGroupId(std::string("a")), 0);
  EXPECT_EQ(proxy.ParseDataToString(), "");

  auto lib = SerializableDataLibrary::CreateInsance();
  Nullable<std::string> text;
  ASSERT_TRUE(lib->SerializeToJsonString(data, text));
  EXPECT_EQ(*text, R"({"groups":{"a":1,"b":2}})");
}

// Both update calls return what they replaced, so the caller can still use or release the old
// object after the swap.
TEST(GameWorldTest, SwapsAnswerThePreviousObject) {
  World w;
  auto player = std::shared_ptr<PlayerData>(w.NewPlayer());
  auto events = std::make_shared<LiveEventCollection>();
  auto preference = std::make_shared<PlayerPreferenceDTO>();
  GameWorld world(nullptr, player, events, preference);
  EXPECT_EQ(world.Player(), player);
  EXPECT_EQ(world.LiveEventData(), events);
  EXPECT_EQ(world.PlayerPreference(), preference);
  EXPECT_EQ(world.Shop(), nullptr);
  EXPECT_FALSE(world.SendBroadcastMessage());

  auto newer = std::make_shared<LiveEventCollection>();
  EXPECT_EQ(world.UpdateLiveEventCollection(newer), events);
  EXPECT_EQ(world.LiveEventData(), newer);
  auto shop = std::make_shared<KestrixShop>();
  EXPECT_EQ(world.UpdateShop(shop), nullptr);
  // Passing null removes the shop and hands back the one just installed.
  EXPECT_EQ(world.UpdateShop(nullptr), shop);
  EXPECT_EQ(world.Shop(), nullptr);
}
