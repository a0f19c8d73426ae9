// The shipped configuration loads by key, signs its exact record text, and
// answers the navigation queries the rules ask of it.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/config/AlbumConfig.h"
#include "game/config/BonusConfig.h"
#include "game/config/CollectionConfig.h"
#include "game/config/DetailStoryConfig.h"
#include "game/config/EarlybirdConfig.h"
#include "game/config/ItemConfig.h"
#include "game/config/MiniGameConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/config/SensitiveWordConfig.h"
#include "game/config/StoryConfig.h"
#include "game/config/StoryLocsConfig.h"
#include "ShippedConfig.h"

using namespace LnF::Game::Config;
using Kestrix::BaseGame::GameConfigCollection;
using engine::json::JsonValue;

namespace {

// Builds the expected signature directly with OpenSSL, so the signature test does not take its
// expected value from the configs it checks. Key and text are passed with explicit sizes, so every
// byte counts, and the result is lowercase hex.
std::string OpenSslHmacMd5(const std::string& key, const std::string& text) {
  // EVP_MAX_MD_SIZE has room for any digest; HMAC then reports the real size in length. MD5 gives
  // 16 bytes, so the hex text has 32 characters.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
  std::string hex;
  // Two hex digits and the terminator that snprintf writes. The zero padding in the format
  // matters: byte 0x0a must become "0a", not "a", or the text would be shorter than the signature.
  char byte[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}

// Loads the shipped configuration once and shares it among the tests of the suite. They must only
// read from it, since a change made in one would show in the next; the test with its own JSON
// therefore fills a separate collection.
class SampleConfigTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shipped::Prepare();
    collection = shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
  }
  // Drops the suite's reference when its last test is done instead of leaving it to static
  // destruction at program exit.
  static void TearDownTestSuite() { collection.reset(); }
  // Static because gtest builds a new fixture object for each test, while SetUpTestSuite runs once
  // and without an object. It is null until then.
  static std::shared_ptr<GameConfigCollection> collection;
};
std::shared_ptr<GameConfigCollection> SampleConfigTest::collection;

}  // namespace

// One literal list is held against three views of the collection: its keys, its signatures and the
// configs themselves. The order is compared too, so a new config class needs its entry at the
// right place here.
TEST_F(SampleConfigTest, EveryKeyLoadsItsOwnClassInCollectionOrder) {
  const std::vector<std::string> order = {"Album", "Bonus", "Collection", "DetailStory", "Earlybird", "Item",
                                          "MiniGame", "Player", "SensitiveWord", "Story", "StoryLocs"};
  EXPECT_EQ(collection->GetAllConfigKeys(), order);
  std::vector<std::string> signed_;
  for (const auto& s : collection->GetSignatures()) signed_.push_back(*s->Key);
  EXPECT_EQ(signed_, order);
  // The server-only three are signed but never cached.
  std::vector<std::string> cached;
  // Eight of the eleven keys are expected, in the same relative order; Bonus, DetailStory and
  // StoryLocs are the ones left out.
  for (const auto& r : collection->GetJsonRepresentation()) cached.push_back(*r->Key);
  EXPECT_EQ(cached, (std::vector<std::string>{"Album", "Collection", "Earlybird", "Item", "MiniGame", "Player",
                                              "SensitiveWord", "Story"}));

  // Each typed lookup pairs a key with its class and shows only that something is found. The loop
  // at the end adds that the object found under a key carries that same key, which would expose
  // two swapped entries.
  EXPECT_NE(collection->GetConfig<AlbumConfig>("Album"), nullptr);
  EXPECT_NE(collection->GetConfig<BonusConfig>("Bonus"), nullptr);
  EXPECT_NE(collection->GetConfig<CollectionConfig>("Collection"), nullptr);
  EXPECT_NE(collection->GetConfig<DetailStoryConfig>("DetailStory"), nullptr);
  EXPECT_NE(collection->GetConfig<EarlybirdConfig>("Earlybird"), nullptr);
  EXPECT_NE(collection->GetConfig<ItemConfig>("Item"), nullptr);
  EXPECT_NE(collection->GetConfig<MiniGameConfig>("MiniGame"), nullptr);
  EXPECT_NE(collection->GetConfig<PlayerConfig>("Player"), nullptr);
  EXPECT_NE(collection->GetConfig<SensitiveWordConfig>("SensitiveWord"), nullptr);
  EXPECT_NE(collection->GetConfig<StoryConfig>("Story"), nullptr);
  EXPECT_NE(collection->GetConfig<StoryLocsConfig>("StoryLocs"), nullptr);
  for (const auto& key : order) EXPECT_EQ(collection->GetConfig(key)->ConfigKey, key);
}

TEST_F(SampleConfigTest, RecordTextIsExactAndSignedWithHmacMd5) {
  // Texts written out by hand from the member lists: key order, nulls, empty
  // lists and floats are what the server signs too.
  const std::vector<std::pair<std::string, std::string>> exact = {
      {"Earlybird",
       R"({"bundle":{"earlybirdId":"EARLYBIRD_DISCOUNT","originalCategory":"energy","originalSlotId":"energy_large",)"
       R"("currentCategory":"earlybird","currentSlotId":"energy_large_earlybird","discount":50,"discountDays":3},)"
       R"("config_key":"Earlybird"})"},
      {"MiniGame",
       R"({"miniGameCards":[{"gameCardId":"card_lantern","energy":10},{"gameCardId":"card_compass","energy":15},)"
       R"({"gameCardId":"card_gull","energy":20},{"gameCardId":"card_anchor","energy":25},)"
       R"({"gameCardId":"card_eel","energy":0}],"miniGameAdsEnergyAmount":30,"miniGameResetHourUTC":0,)"
       R"("cardCount":5,"bitchCount":1,"config_key":"MiniGame"})"},
      {"Album",
       R"({"secretScenes":[{"secretSceneId":"ss_pier_song","unlockType":1,"unlockParam":0},)"
       R"({"secretSceneId":"ss_harbor_festival","unlockType":0,"unlockParam":3}],"config_key":"Album"})"},
      {"SensitiveWord", R"({"sensitiveWords":["bilgeworm","saltcur"],"config_key":"SensitiveWord"})"},
      {"Player",
       R"({"startEnergy":100,"maxDailyEnergy":300,"shareEnergy":50,"shareGachaTimes":3,)"
       R"("inputReferralCodeReward":{"0":50},"oneTimeFreeEnergy":5000,"adsEnergyAmount":10,)"
       R"("dailyEnergyRefillHourUTC":0,"shareEnergyRefillHourUTC":0,"dailyShareGachaRefillHourUTC":0,)"
       R"("adsEnergyCdSeconds":14400,"dialogueCost":10,"unlockBuyGachaEpisodeNumber":1,"buyGachaEnergy":100,)"
       R"("config_key":"Player"})"},
      {"Collection",
       R"({"rewards":[{"achievementID":1,"collectItemAmount":2,"unlockRewardType":2,"unlockRewardAmt":30}],)"
       R"("config_key":"Collection"})"},
  };
  // EXPECT rather than ASSERT lets one run report every text that differs, each with its key.
  for (const auto& [key, text] : exact) EXPECT_EQ(collection->GetConfig(key)->ToJson(), text) << key;

  // Parts of the large ones: every member of a detail record in wire order,
  // a fork without a secret scene, and a non-ASCII line written as itself.
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"DetailStory",
       R"("203":{"commandId":203,"commandType":"FADEIN","characterName":null,"isThinking":false,)"
       R"("isNarrative":false,"voice":null,"expression":null,"avatar":null,"zoom":null,"zoomTime":0.0,)"
       R"("zoomAlpha":false,"zoomBackground":false,"director":false,"directorParams":null,"reposition":false,)"
       R"("backgroundName":null,"fadeOut":false,"fadeIn":false,"startAnimation":false,"animationName":null,)"
       R"("timeLineName":null,"musicEvent":null,"isOneShot":false,"fadeInTime":1.5,"fadeOutTime":0.0,)"
       R"("delayTime":0.0,"fadeInColor":0,"fadeOutColor":0,"fadeTime":0.0,"shakeTime":0.0,"block":false,)"
       R"("continueMain":false,"continueAffinity":false,"targetNodes":[],"scores":[],"requiredScore":0,)"
       R"("secretSceneName":null,"vibrationType":0,"durationTime":0.0,"popUpName":null,"param":null,)"
       R"("prototypeName":null,"expressions":[],"adornments":[],"itemCollectionId":0,"itemId":0,"itemAmount":0})"},
      {"Story",
       R"({"seasons":[{"season":1,"episodes":[{"title":"The Last Lantern","season":1,"episode":1,"id":"S01E01",)"
       R"("tutorial":false,"commands":[{"commandId":101,"commandType":"LOCATION"},)"},
      {"Story",
       R"({"branchMethod":"BY_CHOICE","choiceId":1,"leastAp":0,"secretSceneId":null,"nextBranchIndex":2,"gainAP":0})"},
      {"StoryLocs", "\"DIALOGUE.S1E1.114\":{\"trans\":[\"Alone, in this fog? The old keeper would have liked you "
                    "\xE2\x80\x94 stubborn as a gull.\"]}"},
  };
  // Only the presence of a fragment is tested, so changes elsewhere in these texts pass here; the
  // message names the fragment that was not found.
  for (const auto& [key, part] : parts)
    EXPECT_NE(collection->GetConfig(key)->ToJson().find(part), std::string::npos) << key << " lacks " << part;

  // A key of any length other than 26 bytes ends the test here, before it is used for comparisons.
  const std::string key = shipped::SignatureKey();
  ASSERT_EQ(key.size(), 26u);
  // Goes through the signature list and not the cached representations, so the configs that are
  // signed but not cached are covered as well.
  for (const auto& signature : collection->GetSignatures()) {
    auto config = collection->GetConfig(*signature->Key);
    // The signature in the list must fit the text the config serializes to now, and the config's
    // own GetSignature() must agree with the list. Together they tie both signatures to the
    // OpenSSL result.
    EXPECT_EQ(*signature->Signature, OpenSslHmacMd5(key, config->ToJson())) << *signature->Key;
    EXPECT_EQ(config->GetSignature(), *signature->Signature) << *signature->Key;
  }
}

// Tells apart a body that lacks a member, a key with a null body, and a key never loaded. For
// example, maxDailyEnergy becomes 0 when the Player body leaves it out, but stays 300 when Player
// is not loaded at all.
TEST_F(SampleConfigTest, MissingMembersLoadAsEmptyAndMissingBodiesAsDefaults) {
  auto fixture = JsonValue::Parse(R"({
    "Player": {"dialogueCost": 7},
    "MiniGame": {"miniGameCards": [{"gameCardId": "x"}]},
    "Story": {"seasons": [{"season": 1, "episodes": [{"episode": 1,
               "commands": [{"commandId": 5, "commandType": "DIALOGUE"}, {"commandId": 6, "commandType": 11}]}]}]},
    "SensitiveWord": {},
    "DetailStory": {"seasons": [{"episodes": [{"commands": {"7": {"commandId": 7, "commandType": "DIALOGUE",
                                                                  "storyText": "Hi"}}}]}]}
  })");
  GameConfigCollection loaded;
  shipped::Representations items;
  // Item receives the address of a value inside fixture, so fixture stays in scope until the load
  // below has run.
  for (const auto& m : fixture.Members()) items.push_back(shipped::Item(m.name, &m.value));
  // A null body is not the same as the empty object given for SensitiveWord: the null leaves the
  // constructed state, the empty object is read as a document with all members missing.
  items.push_back(shipped::Item("Earlybird", nullptr));
  items.push_back(shipped::Item("Album", nullptr));
  loaded.LoadFromJsonRepresentation(items, true);

  // A document that lacks a member sets it to the empty value of its type.
  auto player = loaded.GetConfig<PlayerConfig>("Player");
  EXPECT_EQ(player->dialogueCost, 7);
  // The constructed 300 is overwritten with 0, although the body never mentions this member.
  EXPECT_EQ(player->maxDailyEnergy, 0);
  EXPECT_EQ(player->adsEnergyCdSeconds, 0);
  // The empty value of a map is a present map without entries, not a null. ASSERT guards the
  // dereference on the next line.
  ASSERT_TRUE(player->inputReferralCodeReward.has_value());
  EXPECT_TRUE(player->inputReferralCodeReward->empty());
  auto mini = loaded.GetConfig<MiniGameConfig>("MiniGame");
  // The constructed values, 5 cards and 1 for bitchCount, are both replaced by 0.
  EXPECT_EQ(mini->cardCount, 0);
  EXPECT_EQ(mini->bitchCount, 0);
  ASSERT_EQ(mini->miniGameCards->size(), 1u);
  EXPECT_EQ((*mini->miniGameCards)[0]->energy, 0);
  auto words = loaded.GetConfig<SensitiveWordConfig>("SensitiveWord");
  ASSERT_TRUE(words->sensitiveWords.has_value());
  // An empty word list matches nothing, even a word that the shipped list contains.
  EXPECT_FALSE(words->CheckSensitiveWord("bilgeworm"));

  // Nested records keep their constructed values; enumerations read by name or number.
  auto episode = loaded.GetConfig<StoryConfig>("Story")->GetEpisode(1, 1);
  ASSERT_NE(episode, nullptr);
  ASSERT_TRUE(episode->branches.has_value());
  EXPECT_TRUE(episode->branches->empty());
  EXPECT_EQ(episode->GetCommandByIndex(0)->commandType, CommandType::DIALOGUE);
  // The fixture gives this command's type as the number 11, which has to read as CHOICE; the
  // command before it uses the name.
  EXPECT_EQ(episode->GetCommandByIndex(1)->commandType, CommandType::CHOICE);

  // The localized line is a plain member only: read from a document, never signed.
  auto detail = loaded.GetConfig<DetailStoryConfig>("DetailStory");
  // The fixture puts no season or episode number in this document, yet GetEpisode(1, 1) must find
  // its first episode. The command is then looked up by its id, 7.
  EXPECT_EQ(detail->GetEpisode(1, 1)->GetDetailCommandConfig(7)->storyText, "Hi");
  EXPECT_EQ(detail->ToJson().find("storyText"), std::string::npos);

  // A key without a body, and a key never loaded, hold the construction defaults.
  EXPECT_EQ(loaded.GetConfig<EarlybirdConfig>("Earlybird")->bundle, nullptr);
  EXPECT_TRUE(loaded.GetConfig<AlbumConfig>("Album")->secretScenes->empty());
  // The collection is a temporary that is gone after this statement, so the returned pointer has
  // to keep the config alive by itself.
  auto untouched = GameConfigCollection().GetConfig<PlayerConfig>("Player");
  EXPECT_EQ(untouched->maxDailyEnergy, 300);
  EXPECT_EQ(untouched->shareEnergy, 50);
  EXPECT_EQ(untouched->shareGachaTimes, 3);
  EXPECT_EQ(untouched->oneTimeFreeEnergy, 5000);
  EXPECT_EQ(untouched->adsEnergyAmount, 10);
  EXPECT_EQ(untouched->adsEnergyCdSeconds, 14400);
  EXPECT_EQ(untouched->dialogueCost, 10);
  // The constructed value is 12 while the shipped record has 1, so this line shows that the values
  // come from construction and not from the shipped file. The other numbers checked here are equal
  // in both.
  EXPECT_EQ(untouched->unlockBuyGachaEpisodeNumber, 12);
  EXPECT_EQ(untouched->buyGachaEnergy, 100);
  auto untouchedMini = GameConfigCollection().GetConfig<MiniGameConfig>("MiniGame");
  EXPECT_EQ(untouchedMini->miniGameAdsEnergyAmount, 30);
  EXPECT_EQ(untouchedMini->cardCount, 5);
  EXPECT_EQ(untouchedMini->bitchCount, 1);
}

// Checks lookups by id, by index and by branch against the shipped story. Indexes count from 0
// within an episode and differ from command ids: id 112 is index 11.
TEST_F(SampleConfigTest, NavigationOverTheSampleSeason) {
  auto story = collection->GetConfig<StoryConfig>("Story");
  auto e1 = story->GetEpisode(1, 1);
  auto e2 = story->GetEpisode(1, 2);
  // The lambdas below dereference both episodes, so the test cannot go on without them.
  ASSERT_NE(e1, nullptr);
  ASSERT_NE(e2, nullptr);
  // Returns the branch that the lookup writes to its output parameter. The start value 99 is no
  // expected branch, so a lookup that leaves the parameter unset fails the comparison.
  auto branchOf = [](const EpisodeConfig& e, int32_t id) {
    int32_t b = 99;
    e.FindCommandIndexFromCommandId(id, b);
    return b;
  };
  // One navigation question with its expected answer. Answers are int32_t throughout, so yes-or-no
  // questions are cast and expect 1 for true.
  struct Query {
    const char* name;
    std::function<int32_t()> run;
    int32_t expected;
  };
  // Resuming goes back to the commands that lead up to a line: from 4 to 0 over the stage set-up,
  // from 7 to 6 over the name entry. A key lookup goes forward, from 13 to 14, and gives -1 when
  // none is left. The last entry follows the first fork of branch 0 to its target branch and
  // expects that to start at index 9.
  const std::vector<Query> queries = {
      {"first key after the stage set-up", [&] { return e1->GetFirstKeyCommandIndex(); }, 4},
      {"resume from the first line", [&] { return e1->GetResumeCommandIndex(4); }, 0},
      {"resume over the name entry", [&] { return e1->GetResumeCommandIndex(7); }, 6},
      {"the choice", [&] { return e1->FindCommandIndexFromCommandId(112); }, 11},
      {"branch end after the choice", [&] { return int32_t(e1->IsBranchFork(12)); }, 1},
      {"second option's branch", [&] { return branchOf(*e1, 116); }, 2},
      {"rejoined branch", [&] { return e1->FindBranchIndexFromCommandIndex(21); }, 3},
      {"key in the first option's branch", [&] { return e1->GetKeyCommandIndex(13); }, 14},
      {"resume after the rejoin", [&] { return e1->GetResumeCommandIndex(21); }, 20},
      {"no key left after the last line", [&] { return e1->GetKeyCommandIndex(23); }, -1},
      {"episode end", [&] { return int32_t(e1->IsEpisodeEnd(24)); }, 1},
      {"affinity check", [&] { return e2->FindCommandIndexFromCommandId(208); }, 7},
      {"affinity check's branch", [&] { return branchOf(*e2, 208); }, 0},
      {"last line of the story", [&] { return e2->FindCommandIndexFromCommandId(217); }, 22},
      {"its branch", [&] { return branchOf(*e2, 217); }, 6},
      {"the secret-scene fork's branch start",
       [&] { return e2->GetBranchByIndex(e2->GetBranchByIndex(0)->GetBranchForkByIndex(0)->nextBranchIndex)->startCommandIndex; },
       9},
  };
  for (const auto& q : queries) EXPECT_EQ(q.run(), q.expected) << q.name;

  // Compares pointers, so the next episode must be the same object that GetEpisode returned, not
  // an equal copy. Past the second and last episode both lookups give null.
  EXPECT_EQ(story->GetNextEpisode(1, 1), e2);
  EXPECT_EQ(story->GetNextEpisode(1, 2), nullptr);
  EXPECT_EQ(story->GetEpisode(1, 3), nullptr);
  EXPECT_EQ(*e1->title, "The Last Lantern");

  auto detail = collection->GetConfig<DetailStoryConfig>("DetailStory")->GetEpisode(1, 2);
  ASSERT_NE(detail, nullptr);
  // Command 208 is the affinity check found at index 7 above; its threshold is stored in the
  // detail record, not in the story command.
  EXPECT_EQ(detail->GetDetailCommandConfig(208)->requiredScore, 10);
  auto locs = collection->GetConfig<StoryLocsConfig>("StoryLocs");
  // The lookup key joins a text kind, the season and episode, and the command id, here command 206
  // of episode 2.
  EXPECT_EQ(*(*locs->localizes->Find("OVERRIDENAME.S1E2.206"))->trans->at(0), "???");

  auto words = collection->GetConfig<SensitiveWordConfig>("SensitiveWord");
  // A listed word counts anywhere inside the text, so a name that merely contains it is caught.
  EXPECT_TRUE(words->CheckSensitiveWord("Tobin the bilgeworm"));
  EXPECT_FALSE(words->CheckSensitiveWord("Tobin"));
  std::shared_ptr<MiniGameCard> bad;
  // The return value tells a card that exists with 0 energy from a card that does not exist; the
  // energy alone could not. ASSERT keeps the pointer from being read when nothing was found.
  ASSERT_TRUE(collection->GetConfig<MiniGameConfig>("MiniGame")->TryGetMiniGameCard("card_eel", bad));
  EXPECT_EQ(bad->energy, 0);
}
