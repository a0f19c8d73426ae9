// The player shell over the logged-in world, the save reset, and the real
// player data through the local mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/world/GameWorld.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "game/config/StoryConfig.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/PlayerSaveProxyExtension.h"
#include "game/save/GameConfigLoader.h"
#include "game/save/LocalPlayerDataLoader.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "game/save/ResetSave.h"
#include "game/shell/EpisodeInfo.h"
#include "game/shell/Player.h"
#include "game/shell/Profile.h"
#include "SaveTestSupport.h"

using engine::LogLevel;
using Kestrix::BaseGame::GameWorld;
using Kestrix::BaseGame::PlayerData;
using Lanternfall::Player;
using LnF::Game::Data::PlayerProgressionProxyExtension;
using LnF::Game::Data::PlayerSaveProxyExtension;

namespace {

// Answers the shell's questions from plain fields and notes the calls that act on the game, so
// that a test can compare what the shell did and in which order.
struct RecordingHost : Lanternfall::IPlayerShellHost {
  std::shared_ptr<Kestrix::BaseGame::GameWorld> world;
  std::shared_ptr<LnF::Game::Config::StoryConfig> story;
  int season = 1;
  std::vector<std::string> calls;
  // Null before the first load and also after a load with a null episode, so tests look at the
  // calls list as well to tell the two apart.
  std::shared_ptr<Lanternfall::EpisodeInfo> loaded;

  // The method shares its name with the class it returns and hides it inside this struct, so the
  // class needs its full namespace here. StoryConfig below has the same need.
  std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld() override { return world; }
  void DeleteDataCenter() override { calls.push_back("DeleteDataCenter"); }
  std::shared_ptr<LnF::Game::Config::StoryConfig> StoryConfig() override { return story; }
  int32_t ActiveStorySeason() override { return season; }
  void UnloadEpisodeStage() override { calls.push_back("UnloadEpisodeStage"); }
  void LoadEpisode(const std::shared_ptr<Lanternfall::EpisodeInfo>& episode) override {
    calls.push_back("LoadEpisode");
    loaded = episode;
  }
  // The cast drops the fraction of the delay: 0 and 0.5 would both be noted as "GoHome 0".
  void GoHome(float delay) override { calls.push_back("GoHome " + std::to_string(static_cast<int>(delay))); }
};

// Gives each test a data folder, the game's player data factory, the real configuration and a
// recording host. The factory and the host are set through static calls and outlive a test, so
// TearDown clears them, in the reverse order of SetUp, before the base class cleans up.
class PlayerShellTest : public savetest::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
    configs = shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
    host->story = configs->GetConfig<LnF::Game::Config::StoryConfig>("Story");
    Player::SetHost(host);
  }
  void TearDown() override {
    Player::SetHost(nullptr);
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(nullptr);
    DataFolderTest::TearDown();
  }

  // A new player on the sample season, mirrored locally as the game does it.
  std::shared_ptr<PlayerData> NewPlayer() {
    auto player = std::make_shared<PlayerData>(configs);
    // The saver has to be attached before OnNewPlayer, because creating the player already writes
    // the mirror: the tests find all five files without a call to Save.
    player->SetDataSaver(std::make_shared<LnF::Game::LocalPlayerDataSaver>());
    player->OnNewPlayer("p1", nullptr, 1700000000, nullptr);
    return player;
  }
  // Lists the mirror's file names in sorted order, because a directory iterator promises no order.
  // With the error code overload a missing folder gives an empty list instead of an exception.
  std::vector<std::string> SaveFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // Flushed before the listing, so that writes the saver still has pending are counted.
    LnF::Game::LocalPlayerDataSaver::Flush();
    for (const auto& entry : std::filesystem::directory_iterator(Persistent("Save"), ec))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> InfoLines() {
    std::vector<std::string> lines;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. Lines of other components are left out.
    for (const auto& line : log.lines())
      if (line.level == LogLevel::Info && line.message.rfind("Player:", 0) == 0) lines.push_back(line.message);
    return lines;
  }

  // Members are destroyed in reverse order, so the engine, declared first, outlives the
  // configuration and the host.
  engine::Engine engine;
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs;
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

// Kept in alphabetical order to match the sorted list from SaveFiles; the comparison goes element
// by element.
const std::vector<std::string> kFiveFiles = {"IapSubscription.json", "PlayerAlbum.json", "PlayerItem.json",
                                             "PlayerProgression.json", "PlayerSave.json"};

}  // namespace

TEST_F(PlayerShellTest, TheLoadChainCompletesWithinTheCallAndForgetsItsCallbacks) {
  Player* player = Player::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->gameObject()->name(), "Player");
  int loadedCalls = 0;
  // The error callback captures a copy of this pointer. A use count back at 1 after the load
  // proves that the shell holds no copy of the callback any more.
  auto token = std::make_shared<int>(0);
  player->LoadLocal([&] { ++loadedCalls; }, [token](Player::RetryCallback) {});

  EXPECT_EQ(loadedCalls, 1);
  EXPECT_TRUE(player->isLoaded());
  EXPECT_EQ(token.use_count(), 1) << "the error callback is dropped";
  // OnAwake comes first because the first Instance call creates the component; the other five
  // lines fix the order of the load steps.
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Player:OnAwake", "Player:LoadLocal", "Player:GetSave",
                                                   "Player:GetSaveAction", "Player:OnSaveGet", "Player:OnPlayerLoaded"}));
  // Running the last step of the chain a second time must find no callback left to call.
  player->OnPlayerLoaded();
  EXPECT_EQ(loadedCalls, 1) << "the loaded callback runs once";

  player->UnloadPlayer();
  EXPECT_FALSE(player->isLoaded());
  EXPECT_EQ(host->calls, std::vector<std::string>{"DeleteDataCenter"});
  // Unloading drops the player's data but not the component, so Instance returns the same object.
  EXPECT_EQ(Player::Instance(), player);
}

TEST_F(PlayerShellTest, EnergyIsReadFromTheLoggedInWorld) {
  Player* player = Player::Instance();
  EXPECT_EQ(player->PlayerData(), nullptr);
  EXPECT_EQ(player->PlayerSave(), nullptr);
  // Without a world the two data getters answer null, but the energy getter throws, so callers
  // need a logged-in world before they ask for energy.
  EXPECT_THROW(player->currentDailyEnergy(), std::logic_error);

  auto data = NewPlayer();
  // The value is set on the data that the world receives next. Reading 42 back from the shell
  // shows that it goes through the world and keeps no number of its own.
  PlayerSaveProxyExtension::GetPlayerSave(*data)->Writer()->currentBonusEnergy = 42;
  host->world = std::make_shared<GameWorld>(configs, data, nullptr, nullptr);
  EXPECT_EQ(player->PlayerData(), data);
  EXPECT_EQ(player->currentDailyEnergy(), 300) << "the sample's full day";
  EXPECT_EQ(player->currentBonusEnergy(), 42);
}

TEST_F(PlayerShellTest, AChapterSwitchLoadsTheEpisodeOfTheActiveSeason) {
  Player* player = Player::Instance();
  // Only the chapter is passed in. The season comes from the host, here 1, which together with
  // chapter 2 gives the id S01E02.
  player->EpisodeLoading(2);
  ASSERT_EQ(host->calls, (std::vector<std::string>{"UnloadEpisodeStage", "LoadEpisode"}));
  ASSERT_NE(host->loaded, nullptr);
  EXPECT_EQ(host->loaded->id, "S01E02");
  EXPECT_FALSE(host->loaded->sideEpisode);
  EXPECT_EQ(host->loaded->title, host->story->GetEpisode(1, 2)->title);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Player:EpisodeLoading2"));

  host->calls.clear();
  // An unknown chapter does not stop the switch: the stage is still unloaded and LoadEpisode still
  // runs, with a null episode that the host must be able to take. Episode 2 was held before, so
  // the null below comes from this call.
  player->EpisodeLoading(99);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"UnloadEpisodeStage", "LoadEpisode"}));
  EXPECT_EQ(host->loaded, nullptr);
}

TEST_F(PlayerShellTest, AfterResetSaveTheNextSaveRecreatesAllFiveFiles) {
  auto data = NewPlayer();
  ASSERT_EQ(SaveFiles(), kFiveFiles);

  auto* reset = engine::GameObject::Create("Settings")->AddComponent<LnF::Game::ResetSave>();
  // This removes the folder itself and not just its files, so the next save has to create the
  // folder again before it can write.
  reset->DeleteSave();
  EXPECT_FALSE(std::filesystem::exists(Persistent("Save")));
  EXPECT_NO_THROW(reset->DeleteSave()) << "nothing to delete";

  data->Save();
  EXPECT_EQ(SaveFiles(), kFiveFiles);
}

TEST_F(PlayerShellTest, ClearSaveRemovesTheMirrorReloadsThePlayerAndGoesHome) {
  NewPlayer();
  auto* reset = engine::GameObject::Create("Settings")->AddComponent<LnF::Game::ResetSave>();
  // ClearSave joins three steps: it deletes the mirror, unloads and loads the player, and goes
  // home without delay. DeleteDataCenter is the host call made by the unload, so it must come
  // before GoHome.
  reset->ClearSave();

  EXPECT_FALSE(std::filesystem::exists(Persistent("Save")));
  EXPECT_TRUE(Player::Instance()->isLoaded());
  EXPECT_EQ(host->calls, (std::vector<std::string>{"DeleteDataCenter", "GoHome 0"}));
}

TEST_F(PlayerShellTest, TheGamesPlayerDataRoundTripsThroughTheMirror) {
  auto saved = NewPlayer();
  {
    // The inner scope ends these references before the same names are used below for the loaded
    // player.
    auto& save = *PlayerSaveProxyExtension::GetPlayerSave(*saved)->Writer();
    save.currentEnergy = 120;
    save.nextUpdateAdEnergy = 1700014400;
    save.records->Set("S01E01", "1");
    auto& progression = *PlayerProgressionProxyExtension::GetPlayerProgression(*saved)->Writer();
    progression.petName = "Biscuit";
    progression.currentAffinityPoint = 7;
  }
  saved->Save();

  // A second, empty player that shares only the configuration with the first, so the values
  // checked below must have come from the files.
  auto loaded = std::make_shared<PlayerData>(configs);
  LnF::Game::LocalPlayerDataLoader().LoadOfflinePlayerData(loaded, "p1", nullptr, nullptr);
  auto save = PlayerSaveProxyExtension::GetPlayerSave(*loaded);
  EXPECT_EQ(save->currentEnergy(), 120);
  EXPECT_EQ(save->nextUpdateAdEnergy(), 1700014400);
  EXPECT_TRUE(save->GetEpisodeStatus(1, 1));
  auto progression = PlayerProgressionProxyExtension::GetPlayerProgression(*loaded);
  EXPECT_EQ(progression->petName(), "Biscuit");
  EXPECT_EQ(progression->currentAffinityPoint(), 7);
  // The test never set these two ids. They come from the new player's start in the story and have
  // to survive the round trip like the edited values.
  EXPECT_EQ(progression->currentCommandId(), 105);
  EXPECT_EQ(progression->resumeCommandId(), 101);
}

TEST_F(PlayerShellTest, WithoutAPersistentFolderNothingIsWrittenOrDeletedAtTheRoot) {
  auto data = NewPlayer();
  engine::DataFolders::SetPersistent("");
  // A second capture, started once the folder is unset, so that only messages from the calls below
  // can match.
  engine::test::LogCapture unset;

  data->Save();
  EXPECT_TRUE(unset.Contains(LogLevel::Error, "Failed to save local data:The persistent data folder is not set"));
  engine::GameObject::Create("Settings")->AddComponent<LnF::Game::ResetSave>()->DeleteSave();
  EXPECT_TRUE(unset.Contains(LogLevel::Error, "DeleteSave: The persistent data folder is not set"));
  auto loaded = std::make_shared<PlayerData>(configs);
  // Loading reports the missing folder with an exception, while saving and deleting above only log
  // an error.
  EXPECT_THROW(LnF::Game::LocalPlayerDataLoader().LoadOfflinePlayerData(loaded, "p1", nullptr, nullptr),
               std::runtime_error);
  LnF::Game::GameConfigLoader loader;
  loader.CreateGameConfigCollection();
  loader.SaveToLocalSave(std::string("2"), std::string(""));
  EXPECT_TRUE(unset.Contains(LogLevel::Error, "save config error"));
  Lanternfall::Profile profile;
  profile.WriteProfile("event", std::string("x"));
  // WriteProfile gives no sign of failure here; that nothing was stored shows only when the value
  // is read back.
  EXPECT_FALSE(profile.ReadProfile("event").has_value());

  engine::DataFolders::SetPersistent(persistent.path());
  // The files date from NewPlayer, so finding them shows that DeleteSave did not fall back to the
  // folder used earlier.
  EXPECT_EQ(SaveFiles(), kFiveFiles) << "the folder set before is untouched";
}
