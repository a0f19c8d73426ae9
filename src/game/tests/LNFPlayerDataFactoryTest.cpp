// The game's factory: its keys and proxies, and a new player on the sample season.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ShippedConfig.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/world/IPlayerDataSaver.h"
#include "foundation/iap/IapSubscriptionData.h"
#include "foundation/iap/IapSubscriptionDataProxy.h"
#include "foundation/world/InvalidPlayerDataProxyTypeException.h"
#include "foundation/world/PlayerData.h"
#include "game/config/StoryConfig.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerAlbumProxyExtension.h"
#include "game/data/PlayerItemProxyExtension.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/PlayerSaveProxyExtension.h"

using namespace LnF::Game::Data;
using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::DataProxy;
using Kestrix::BaseGame::GameActionExceptionCode;
using Kestrix::BaseGame::GameConfigCollection;
using Kestrix::BaseGame::GameData;
using Kestrix::BaseGame::IapSubscriptionData;
using Kestrix::BaseGame::IapSubscriptionDataProxy;
using Kestrix::BaseGame::PlayerData;
using Kestrix::BaseGame::PlayerDataFactory;

namespace {

// Keeps key and record pointer in call order, without copying the record, so a test can check both
// the order of the saves and that the saved object is the player's own. An empty list shows that
// nothing was saved.
struct RecordingSaver : Kestrix::BaseGame::IPlayerDataSaver {
  std::vector<std::pair<std::string, std::shared_ptr<GameData>>> saved;
  void Save(PlayerData&, const std::string& key, const std::shared_ptr<GameData>& data) override {
    saved.emplace_back(key, data);
  }
};

class LNFPlayerDataFactoryTest : public ::testing::Test {
 protected:
  // The tests build PlayerData from a configuration alone, so the factory reaches it through this
  // shared instance, which has to be set first.
  void SetUp() override {
    shipped::Prepare();
    PlayerDataFactory::SetInstance(factory);
  }
  // The instance outlives the fixture, so it is cleared here; otherwise the next test in the
  // process would start with this test's factory.
  void TearDown() override { PlayerDataFactory::SetInstance(nullptr); }

  // The damage cases alter the collection they get, so they call this once per case instead of
  // sharing one result.
  static std::shared_ptr<GameConfigCollection> Sample() {
    return shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
  }

  // GoogleTest builds a new fixture object for each test, so a creator replaced in one test does
  // not reach another.
  std::shared_ptr<LNFPlayerDataFactory> factory = std::make_shared<LNFPlayerDataFactory>();
};

}  // namespace

TEST_F(LNFPlayerDataFactoryTest, KeysInOrderEachWithItsProxyAndRecord) {
  // The order is part of the check: the new-player test expects the saves to arrive in this same
  // order.
  EXPECT_EQ(factory->GetProxyTypes(),
            (std::vector<std::string>{"PlayerSave", "PlayerProgression", "PlayerAlbum", "IapSubscription", "PlayerItem"}));
  struct Case {
    const char* key;
    const std::type_info& proxy;
    const std::type_info& record;
  };
  const std::vector<Case> cases = {
      {"PlayerSave", typeid(PlayerSaveProxy), typeid(PlayerSave)},
      {"PlayerProgression", typeid(PlayerProgressionProxy), typeid(PlayerProgression)},
      {"PlayerAlbum", typeid(PlayerAlbumProxy), typeid(PlayerAlbum)},
      {"IapSubscription", typeid(IapSubscriptionDataProxy), typeid(IapSubscriptionData)},
      {"PlayerItem", typeid(PlayerItemProxy), typeid(PlayerItem)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto proxy = factory->CreateProxy(c.key);
    ASSERT_NE(proxy, nullptr);
    // Through a reference to a polymorphic type, typeid gives the class of the object itself. The
    // match is exact, so a class derived from the expected one would fail, where a dynamic cast
    // would let it pass.
    const DataProxy& p = *proxy;
    EXPECT_EQ(typeid(p), c.proxy);
    auto record = proxy->GetGameData();
    ASSERT_NE(record, nullptr);
    const GameData& r = *record;
    EXPECT_EQ(typeid(r), c.record);
    // The first proxy is still held here, so the second cannot reuse its address and compare equal
    // by chance.
    EXPECT_NE(factory->CreateProxy(c.key), proxy);  // a new proxy every time
  }
}

TEST_F(LNFPlayerDataFactoryTest, UnknownKeyIsRefusedAndCreatorsCanBeReplaced) {
  try {
    factory->CreateProxy("ABGroup");
    ADD_FAILURE() << "no error";
  } catch (const Kestrix::BaseGame::InvalidPlayerDataProxyTypeException& e) {
    // The refused key is part of the message. An exception of another type is not caught here and
    // fails the test.
    EXPECT_STREQ(e.what(), "PlayerDataProxy type registration not found for: ABGroup");
  }

  auto marked = std::make_shared<PlayerItemProxy>();
  // The creator returns the same captured object on each call, so pointer equality below proves
  // that it took the place of the built-in one.
  factory->RegisterProxy("PlayerItem", [marked] { return marked; });
  factory->RegisterProxy("Extra", [] { return std::make_shared<PlayerAlbumProxy>(); });
  EXPECT_EQ(factory->CreateProxy("PlayerItem"), marked);
  EXPECT_NE(std::dynamic_pointer_cast<PlayerAlbumProxy>(factory->CreateProxy("Extra")), nullptr);
  // Still five: a key added by registration can be created, but GetProxyTypes does not list it.
  EXPECT_EQ(factory->GetProxyTypes().size(), 5u);
}

TEST_F(LNFPlayerDataFactoryTest, NewPlayerStartsAtTheFirstLineOfTheSampleSeason) {
  auto configs = Sample();
  PlayerData player(configs);
  auto saver = std::make_shared<RecordingSaver>();
  // Set before OnNewPlayer, because the saves checked below happen during that call.
  player.SetDataSaver(saver);
  player.OnNewPlayer("p1", nullptr, 1700000000, nullptr);

  // The sample's first episode opens with four stage commands (101 to 104),
  // then the first line 105, all in branch 0.
  const auto progression = PlayerProgressionProxyExtension::GetPlayerProgression(player);
  ASSERT_NE(progression, nullptr);
  EXPECT_EQ(progression->currentSeason(), 1);
  EXPECT_EQ(progression->currentEpisode(), 1);
  EXPECT_EQ(progression->currentCommandId(), 105);
  // The index counts from 0: commands 101 to 104 take 0 to 3, so 105 is at 4.
  EXPECT_EQ(progression->runtimeCommandIndex(), 4);
  EXPECT_EQ(progression->runtimeBranchIndex(), 0);
  // An untouched record holds 0 here, as the failing cases below show, so -1 proves that the setup
  // of a new player ran.
  EXPECT_EQ(progression->lastChoiceId(), -1);
  EXPECT_EQ(progression->currentAffinityPoint(), 0);
  // The resume position stays at the start of the episode, 101 at index 0, while the current
  // position has already moved past the stage commands.
  EXPECT_EQ(progression->resumeCommandId(), 101);
  EXPECT_EQ(progression->resumeRuntimeCommandIndex(), 0);
  EXPECT_EQ(progression->resumeRuntimeBranchIndex(), 0);
  EXPECT_EQ(progression->petName(), std::nullopt);
  EXPECT_TRUE(progression->Writer()->seasons->empty());
  EXPECT_EQ(progression->snapshot(), nullptr);

  // Sample "Player": maxDailyEnergy 300, startEnergy 100; every timer due at once.
  const auto save = PlayerSaveProxyExtension::GetPlayerSave(player);
  ASSERT_NE(save, nullptr);
  // The two sample values fill separate fields and are not added up: 300 goes to the energy, 100
  // to the bonus energy.
  EXPECT_EQ(save->currentEnergy(), 300);
  EXPECT_EQ(save->currentBonusEnergy(), 100);
  EXPECT_EQ(save->nextUpdateDailyEnergy(), 0);
  EXPECT_EQ(save->nextUpdateShareEnergy(), 0);
  EXPECT_EQ(save->nextUpdateAdEnergy(), 0);
  EXPECT_EQ(save->nextUpdateMiniGameEnergy(), 0);
  EXPECT_FALSE(save->freeEnergyBought());

  // An ASSERT, because the loop below indexes saved by key position and must not run on a shorter
  // list.
  ASSERT_EQ(saver->saved.size(), 5u);
  const std::vector<std::string> keys = factory->GetProxyTypes();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(saver->saved[i].first, keys[i]);
    // Compares pointers: the saver was given the record the proxy holds, not a copy.
    EXPECT_EQ(saver->saved[i].second, player.GetDataProxy<DataProxy>(keys[i])->GetGameData());
  }

  // A later load keeps the new player's position.
  player.PostLoad();
  EXPECT_EQ(progression->currentCommandId(), 105);
  EXPECT_EQ(progression->runtimeCommandIndex(), 4);
  EXPECT_EQ(progression->resumeCommandId(), 101);
}

TEST_F(LNFPlayerDataFactoryTest, NewPlayerWithoutAPlayableFirstEpisodeChangesNothing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*damage)(GameConfigCollection&);
  };
  const std::vector<Case> cases = {
      {"no seasons", [](GameConfigCollection& c) { c.GetConfig<LnF::Game::Config::StoryConfig>("Story")->seasons->clear(); }},
      {"first episode without key command",
       [](GameConfigCollection& c) {
         auto episode = c.GetConfig<LnF::Game::Config::StoryConfig>("Story")->GetEpisode(1, 1);
         // The episode still exists and still has its commands, but none is left at which a new
         // player could stop.
         for (auto& command : *episode->commands) command->commandType = LnF::Game::Config::CommandType::LOCATION;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto configs = Sample();
    c.damage(*configs);
    PlayerData player(configs);
    auto saver = std::make_shared<RecordingSaver>();
    player.SetDataSaver(saver);
    try {
      player.OnNewPlayer("p1", nullptr, 0, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const BaseActionException& e) {
      EXPECT_EQ(e.Code(), static_cast<int32_t>(GameActionExceptionCode::PlayerNewProfileFailed));
    }
    // Not even one record was saved, so a failed start leaves no partial profile with the saver.
    EXPECT_TRUE(saver->saved.empty());
    const auto progression = PlayerProgressionProxyExtension::GetPlayerProgression(player);
    EXPECT_EQ(progression->currentCommandId(), 0);
    // It is 0 and not the -1 of a started player, so the failure came before the record was
    // changed.
    EXPECT_EQ(progression->lastChoiceId(), 0);
    EXPECT_EQ(PlayerSaveProxyExtension::GetPlayerSave(player)->currentEnergy(), 0);
  }
}

TEST_F(LNFPlayerDataFactoryTest, KeyAccessorsAnswerNullForAProxyOfAnotherClass) {
  // The key now holds a proxy of the wrong class. The accessor must answer null for it, while the
  // other keys still resolve.
  factory->RegisterProxy("PlayerAlbum", [] { return std::make_shared<PlayerItemProxy>(); });
  PlayerData player(nullptr);
  EXPECT_EQ(PlayerAlbumProxyExtension::GetPlayerAlbum(player), nullptr);
  EXPECT_NE(PlayerItemProxyExtension::GetPlayerItem(player), nullptr);
  EXPECT_NE(PlayerSaveProxyExtension::GetPlayerSave(player), nullptr);
}
