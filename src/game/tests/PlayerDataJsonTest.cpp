// Player-data records in their wire and save forms: exact text, the login
// reply's profile read back into the player data, and the save trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "engine/json/JsonValue.h"
#include "foundation/world/PlayerData.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/records/SerializableDataException.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerAlbumProxyExtension.h"
#include "game/data/PlayerItemProxyExtension.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/PlayerSaveProxyExtension.h"

using namespace LnF::Game::Data;
using engine::json::JsonValue;
using Kestrix::BaseGame::GameData;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;
using Kestrix::BaseGame::PlayerData;
using Kestrix::BaseGame::PlayerDataFactory;
using Kestrix::BaseGame::PlayerProfileDTO;
using Kestrix::BaseGame::SerializableDataBase;
using Kestrix::BaseGame::SerializableDataException;
using Kestrix::BaseGame::SerializableDataLibrary;

namespace {

// A failed write is reported here but does not end the test; the placeholder then stands in for
// the text. Without that report, two records that both failed would compare as equal.
std::string Text(const std::shared_ptr<const SerializableDataBase>& record) {
  Nullable<std::string> text;
  EXPECT_TRUE(SerializableDataLibrary::Instance()->SerializeToJsonString(record, text));
  return text.value_or("<none>");
}

// A player in the sample's second episode, at its second branch's first line.
void MakeMidEpisode(PlayerData& player) {
  // Changes go through Writer, which gives access to the record behind the proxy. The values here
  // are repeated literally in the expected texts of ExactRecordText, so change both together.
  auto& save = *PlayerSaveProxyExtension::GetPlayerSave(player)->Writer();
  save.currentEnergy = 250;
  save.currentBonusEnergy = 100;
  save.nextUpdateDailyEnergy = 1700006400;
  save.nextUpdateAdEnergy = 1700014400;
  save.freeEnergyBought = true;
  // Integer keys on purpose: JSON has only text keys, so these must become "1" and "5" and then
  // numbers again.
  save.secretSceneKeys = OrderedMap<int32_t, int32_t>{{1, 2}, {5, 1}};
  save.earlybirdBundles->Set("eb_spring", 1700000000);
  save.records->Set("S01E01", "1");
  save.records->Set("DailyRewardClaimTimes", "3");

  auto& p = *PlayerProgressionProxyExtension::GetPlayerProgression(player)->Writer();
  p.petName = "Biscuit";
  p.currentEpisode = 2;
  // Command 209 is at index 9 in branch 1, both counted from 0, whereas the episode number counts
  // from 1. The resume fields below repeat the same position.
  p.currentCommandId = 209;
  p.currentAffinityPoint = 10;
  p.runtime_command_idx = 9;
  p.runtime_branch_idx = 1;
  p.resumeCommandId = 209;
  p.resume_runtime_command_idx = 9;
  p.resume_runtime_branch_idx = 1;
  auto season = std::make_shared<SeasonProgression>();
  // The second record has 0 points, which shows that a zero is written out and not left off.
  for (auto [branch, points] : {std::pair{1, 10}, std::pair{3, 0}}) {
    auto r = std::make_shared<ProgressionRecord>();
    r->episode = 1;
    r->branch = branch;
    r->affinityPoint = points;
    season->records->push_back(r);
  }
  p.seasons->push_back(season);
  p.snapshot = std::make_shared<ProgressionSnapshot>();
  p.snapshot->backgroundName = "bg_pier";
  p.snapshot->musicName->push_back("bgm_harbor");
  p.snapshot->affinityPerform = true;
  // Mara has most fields set and Tomas, below, only position and name, so the text shows both
  // forms: unset values as null and an unfilled list as [].
  auto mara = std::make_shared<CharacterSnapshot>();
  mara->charaPosition = 2;
  mara->charaName = "Mara";
  mara->charaExpression = "smile";
  mara->charaAdornments->push_back("scarf");
  auto tomas = std::make_shared<CharacterSnapshot>();
  tomas->charaPosition = 4;
  tomas->charaName = "Tomas";
  p.snapshot->characters = std::vector{mara, tomas};

  auto& album = *PlayerAlbumProxyExtension::GetPlayerAlbum(player)->Writer();
  album.unlockedSecretScene->push_back("ss_pier_song");
  album.inviteFriendsCount = 2;

  auto& item = *PlayerItemProxyExtension::GetPlayerItem(player)->Writer();
  // Amounts by item id, here 4 of item 7 and 1 of item 12, again with integer keys.
  item.ownedItems = OrderedMap<int32_t, int32_t>{{7, 4}, {12, 1}};
  item.unlockedItems->push_back(12);
  item.collectedItems->push_back(3);
  item.claimedItemCollections->push_back(1000);
  item.gachaTimes = 2;
  item.nextUpdateShareGachaTimes = 1700006400;
}

// Compares with literal maps, because comparing two texts would also pass if both players had lost
// the same entries.
void ExpectKeysAndPieces(const PlayerData& player) {
  EXPECT_EQ(PlayerSaveProxyExtension::GetPlayerSave(player)->Writer()->secretSceneKeys,
            (OrderedMap<int32_t, int32_t>{{1, 2}, {5, 1}}));
  EXPECT_EQ(PlayerItemProxyExtension::GetPlayerItem(player)->Writer()->ownedItems,
            (OrderedMap<int32_t, int32_t>{{7, 4}, {12, 1}}));
}

// The player-data factory is one per process, so each test installs it and removes it afterwards.
class PlayerDataJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped::Prepare();
    // Has to be in place before a test builds its PlayerData, whose proxies are looked up by the
    // keys this factory lists.
    PlayerDataFactory::SetInstance(std::make_shared<LNFPlayerDataFactory>());
  }
  void TearDown() override { PlayerDataFactory::SetInstance(nullptr); }
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs =
      shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
};

}  // namespace

// Holds the written form still: field order, key spelling and the values of untouched fields all
// count. Renaming or reordering a field in a record fails here before it can reach stored saves.
TEST_F(PlayerDataJsonTest, ExactRecordText) {
  PlayerData player(configs);
  MakeMidEpisode(player);
  struct Case {
    const char* key;
    const char* text;
  };
  // The raw string pieces join without a separator, so each comma has to be inside a piece. Fields
  // that MakeMidEpisode leaves alone appear too, such as "currentSeason":1 and "lastChoiceId":0.
  const std::vector<Case> cases = {
      {"PlayerSave",
       R"({"currentEnergy":250,"currentBonusEnergy":100,"nextUpdateDailyEnergy":1700006400,"nextUpdateShareEnergy":0,)"
       R"("nextUpdateAdEnergy":1700014400,"nextUpdateMiniGameEnergy":0,"freeEnergyBought":true,)"
       R"("secretSceneKeys":{"1":2,"5":1},"earlybirdBundles":{"eb_spring":1700000000},)"
       R"("records":{"S01E01":"1","DailyRewardClaimTimes":"3"}})"},
      {"PlayerProgression",
       R"({"petName":"Biscuit","currentSeason":1,"currentEpisode":2,"currentCommandId":209,"lastChoiceId":0,)"
       R"("currentAffinityPoint":10,"seasons":[{"records":[{"episode":1,"branch":1,"affinityPoint":10},)"
       R"({"episode":1,"branch":3,"affinityPoint":0}]}],"runtime_command_idx":9,"runtime_branch_idx":1,)"
       R"("resumeCommandId":209,"resume_runtime_command_idx":9,"resume_runtime_branch_idx":1,)"
       R"("snapshot":{"backgroundName":"bg_pier","musicName":["bgm_harbor"],"characters":[)"
       R"({"charaPosition":2,"charaName":"Mara","charaExpression":"smile","charaAvatar":null,)"
       R"("charaAdornments":["scarf"],"charaZoom":null},)"
       R"({"charaPosition":4,"charaName":"Tomas","charaExpression":null,"charaAvatar":null,"charaAdornments":[],)"
       R"("charaZoom":null}],)"
       R"("affinityPerform":true}})"},
      {"PlayerAlbum", R"({"unlockedSecretScene":["ss_pier_song"],"inviteFriendsCount":2,"beInvited":false})"},
      {"PlayerItem",
       R"({"claimedItemCollections":[1000],"unlockedItems":[12],"ownedItems":{"7":4,"12":1},"collectedItems":[3],)"
       R"("claimedCollectionRewardsByItem":[],"claimedCollectionRewardsByAmount":[],"gachaTimes":2,)"
       R"("referGachaTimes":0,"nextUpdateShareGachaTimes":1700006400})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Fetched through the base proxy class, so one loop serves all four record types.
    EXPECT_EQ(Text(player.GetDataProxy<Kestrix::BaseGame::DataProxy>(c.key)->GetGameData()), c.text);
  }
}

// Takes the route of a login reply: player to profile, profile to text, text to a new profile, and
// that into a second player that shares only the configuration.
TEST_F(PlayerDataJsonTest, MidEpisodePlayerComesBackFromTheLoginProfile) {
  PlayerData written(configs);
  MakeMidEpisode(written);
  const std::string profileText = Text(written.SaveToPlayerProfileDTO());

  auto profile = SerializableDataLibrary::Instance()->SerializeFromJsonString<PlayerProfileDTO>(profileText);
  ASSERT_NE(profile, nullptr);
  PlayerData read(configs);
  read.LoadFromPlayerProfileDTO("p1", profile);

  // Goes by the factory's list of keys, so a proxy type added there is compared without a change
  // here.
  for (const auto& key : PlayerDataFactory::Instance()->GetProxyTypes()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Text(read.GetDataProxy<Kestrix::BaseGame::DataProxy>(key)->GetGameData()),
              Text(written.GetDataProxy<Kestrix::BaseGame::DataProxy>(key)->GetGameData()));
  }
  ExpectKeysAndPieces(read);
  // The texts cover stored fields only. This checks what is worked out from them: season 1 and
  // episode 2 have to lead to the very episode object held by the story.
  const auto progression = PlayerProgressionProxyExtension::GetPlayerProgression(read);
  EXPECT_EQ(progression->currentCommandId(), 209);
  EXPECT_EQ(progression->GetCurrentEpisodeConfig(), progression->story()->GetEpisode(1, 2));
}

// Takes the route of the save files, one tree for each proxy, and loads them together at the end.
TEST_F(PlayerDataJsonTest, MidEpisodePlayerComesBackFromSaveTrees) {
  PlayerData written(configs);
  MakeMidEpisode(written);
  PlayerData::GameDataMap loaded;
  // Serves twice: first its untouched records tell which class to read each tree as, then it
  // receives the loaded data.
  PlayerData fresh(configs);
  for (const auto& key : PlayerDataFactory::Instance()->GetProxyTypes()) {
    SCOPED_TRACE(key);
    const auto record = written.GetDataProxy<Kestrix::BaseGame::DataProxy>(key)->GetGameData();
    Nullable<JsonValue> tree;
    // ASSERT, because the tree is dereferenced from here on.
    ASSERT_TRUE(SerializableDataLibrary::Instance()->SerializeToJsonObject(record, tree));
    ASSERT_TRUE(tree.has_value());
    // Through text and back, as the save files hold it; read as the class of a fresh proxy's record.
    const JsonValue parsed = JsonValue::Parse(tree->ToString(true));
    // A reference to the record, not the pointer, so that typeid below yields the actual class
    // behind the base type.
    const auto& freshRecord = *fresh.GetDataProxy<Kestrix::BaseGame::DataProxy>(key)->GetGameData();
    std::shared_ptr<SerializableDataBase> back;
    ASSERT_TRUE(SerializableDataLibrary::Instance()->SerializeFromJsonObject(&parsed, typeid(freshRecord), back));
    // The cast gives null if the class read is not a GameData; the comparison after loading would
    // then expose the lost record.
    loaded.Set(key, std::dynamic_pointer_cast<GameData>(back));
    // Both ways of writing a record, through a tree and straight to text, have to agree.
    EXPECT_EQ(tree->ToString(), Text(record));
  }
  fresh.Load(loaded, "p1", nullptr, nullptr);
  for (const auto& key : PlayerDataFactory::Instance()->GetProxyTypes()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Text(fresh.GetDataProxy<Kestrix::BaseGame::DataProxy>(key)->GetGameData()),
              Text(written.GetDataProxy<Kestrix::BaseGame::DataProxy>(key)->GetGameData()));
  }
  ExpectKeysAndPieces(fresh);
}

// A lenient conversion would accept some of these: "1.5" could be cut to 1, " 1" read past its
// blank, and 4294967296, which is 2 to the power 32, would wrap to 0 in 32 bits. Such keys could
// silently merge with real ones.
TEST_F(PlayerDataJsonTest, IntegerKeysThatAreNotDecimalAreRefused) {
  const auto* lib = SerializableDataLibrary::Instance().get();
  for (const char* key : {"one", "", "1.5", "4294967296", " 1"}) {
    SCOPED_TRACE(key);
    const std::string text = std::string(R"({"currentEnergy":5,"secretSceneKeys":{")") + key + R"(":1}})";
    // Reads from text here and from a parsed tree below, with a different record class each, so
    // both entry points are held to the same rule.
    EXPECT_THROW(lib->SerializeFromJsonString<PlayerSave>(text), SerializableDataException);
    const JsonValue tree = JsonValue::Parse(std::string(R"({"ownedItems":{")") + key + R"(":1}})");
    EXPECT_THROW(lib->SerializeFromJsonObject<PlayerItem>(tree), SerializableDataException);
  }
  // A minus sign is still decimal, so -3 is accepted; the rule concerns form and range, not sign.
  auto save = lib->SerializeFromJsonString<PlayerSave>(R"({"secretSceneKeys":{"-3":1,"7":2}})");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->secretSceneKeys, (OrderedMap<int32_t, int32_t>{{-3, 1}, {7, 2}}));
}
