// The save proxy's small rules: secret-scene keys, early-bird openings and
// the named records, and a proxy left without a record.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/PlayerItem.h"
#include "game/data/PlayerSaveProxy.h"

using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;
using LnF::Game::Data::PlayerItem;
using LnF::Game::Data::PlayerSave;
using LnF::Game::Data::PlayerSaveProxy;

// Each case starts from a fresh proxy and checks the returned flag, the raw map entry and the
// count the getter reports. Consuming is all or nothing: with 2 held, asking for 3 returns false
// and leaves 2, while 3 out of 3 succeeds and removes the entry instead of storing a zero.
TEST(PlayerSaveProxyTest, ConsumingSecretSceneKeys) {
  struct Case {
    const char* name;
    std::optional<int32_t> held;  // count of key 1; none = no entry
    int32_t amount;
    bool consumed;
    std::optional<int32_t> left;
  };
  const std::vector<Case> cases = {
      {"the last key removes the entry", 1, 1, true, std::nullopt},
      {"no entry", std::nullopt, 1, false, std::nullopt},
      {"more than held changes nothing", 2, 3, false, 2},
      {"some of several", 5, 2, true, 3},
      {"all of several removes the entry", 3, 3, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerSaveProxy proxy;
    proxy.Writer()->secretSceneKeys->Set(2, 4);  // another key is never touched
    if (c.held) proxy.Writer()->secretSceneKeys->Set(1, *c.held);
    EXPECT_EQ(proxy.CosumeSecretSceneKey(1, c.amount), c.consumed);
    // Find gives a null pointer when there is no entry. The raw look-up is needed because the
    // getter reports 0 both for a removed entry and for a stored zero.
    const int32_t* left = proxy.Writer()->secretSceneKeys->Find(1);
    EXPECT_EQ(left ? std::optional<int32_t>(*left) : std::nullopt, c.left);
    EXPECT_EQ(proxy.GetSecretSceneKeyCount(1), c.left.value_or(0));
    EXPECT_EQ(proxy.GetSecretSceneKeyCount(2), 4);
  }
}

TEST(PlayerSaveProxyTest, ObtainingKeysAddsToTheCountAndCreatesMissingMaps) {
  PlayerSaveProxy proxy;
  proxy.Writer()->secretSceneKeys.reset();  // a reply may carry null
  // The map was reset above, so this first call has to create it before it can add. The second
  // call for key 1 then adds to the stored 2 and gives 3.
  proxy.ObtainSecretSceneKey(1, 2);
  proxy.ObtainSecretSceneKey(1, 1);
  proxy.ObtainSecretSceneKey(3, 1);
  EXPECT_EQ(proxy.GetSecretSceneKeyCount(1), 3);
  // Comparing the whole map also shows that no entry besides 1 and 3 was created.
  EXPECT_EQ(*proxy.Writer()->secretSceneKeys, (OrderedMap<int32_t, int32_t>{{1, 3}, {3, 1}}));
  EXPECT_EQ(proxy.GetSecretSceneKeyCount(9), 0);
}

TEST(PlayerSaveProxyTest, EarlybirdBundleKeepsTheFirstOpening) {
  PlayerSaveProxy proxy;
  // The time is written on failure too: -1 for a null id, 0 for an id without an opening. Starting
  // from 99 proves that the call sets it.
  int64_t time = 99;
  EXPECT_FALSE(proxy.TryGetEarlybirdBundle(std::nullopt, time));
  EXPECT_EQ(time, -1);
  EXPECT_FALSE(proxy.TryGetEarlybirdBundle("eb_spring", time));
  EXPECT_EQ(time, 0);

  EXPECT_FALSE(proxy.OpenEarlybirdBundle(std::nullopt, 5));
  EXPECT_TRUE(proxy.OpenEarlybirdBundle("eb_spring", 1700000000));
  // The later opening is refused, and the time of the first one is what the proxy goes on
  // reporting.
  EXPECT_FALSE(proxy.OpenEarlybirdBundle("eb_spring", 1800000000));
  EXPECT_TRUE(proxy.TryGetEarlybirdBundle("eb_spring", time));
  EXPECT_EQ(time, 1700000000);
  // Neither the refused null id nor the repeated opening added an entry.
  EXPECT_EQ(proxy.Writer()->earlybirdBundles->size(), 1u);
}

// Season and episode are padded to two digits to form the key, so (1, 2) reads S01E02. Only the
// exact text "1" means finished; null, empty and "11" all read as not finished.
TEST(PlayerSaveProxyTest, EpisodeStatusIsTheRecordOfTwoDigitNumbers) {
  struct Case {
    const char* name;
    std::optional<Nullable<std::string>> value;  // outer none = no record
    bool finished;
  };
  const std::vector<Case> cases = {
      {"finished", Nullable<std::string>("1"), true},
      {"zero", Nullable<std::string>("0"), false},
      {"empty", Nullable<std::string>(""), false},
      {"null value", Nullable<std::string>(), false},
      {"other text", Nullable<std::string>("11"), false},
      {"no record", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerSaveProxy proxy;
    if (c.value) proxy.Writer()->records->Set("S01E02", *c.value);
    EXPECT_EQ(proxy.GetEpisodeStatus(1, 2), c.finished);
    // Swapped numbers would look up S02E01, so a mix-up of season and episode shows here.
    EXPECT_FALSE(proxy.GetEpisodeStatus(2, 1));
  }

  PlayerSaveProxy proxy;
  proxy.RecordEpisodeStatus(1, 2);
  proxy.RecordEpisodeStatus(12, 3);
  EXPECT_EQ(*proxy.Writer()->records,
            (OrderedMap<std::string, Nullable<std::string>>{{"S01E02", "1"}, {"S12E03", "1"}}));
  EXPECT_TRUE(proxy.GetEpisodeStatus(12, 3));
}

// The payer flag lives among the named records under "Payer", so SetRecord and GetPayer see the
// same value. A record holding "0" exists but still means no payer.
TEST(PlayerSaveProxyTest, PayerAndNamedRecords) {
  PlayerSaveProxy proxy;
  EXPECT_FALSE(proxy.GetPayer());
  EXPECT_EQ(proxy.GetRecord("Payer"), std::nullopt);
  proxy.RecordPayer();
  EXPECT_TRUE(proxy.GetPayer());
  proxy.SetRecord("Payer", "0");
  EXPECT_FALSE(proxy.GetPayer());
  EXPECT_EQ(proxy.GetRecord("Payer"), "0");
  EXPECT_EQ(proxy.Writer()->records->size(), 1u);
}

// The count is stored as text and a missing record reads as 0. Each claim parses the text, adds
// one and writes it back, so "007" reads as 7 and becomes "8" without its leading zeros.
TEST(PlayerSaveProxyTest, DailyRewardClaimCountsInDecimalText) {
  PlayerSaveProxy proxy;
  EXPECT_EQ(proxy.GetDailyRewardClaimTimes(), 0);
  proxy.RecordDailyRewardClaim();
  proxy.RecordDailyRewardClaim();
  EXPECT_EQ(proxy.GetRecord("DailyRewardClaimTimes"), "2");
  EXPECT_EQ(proxy.GetDailyRewardClaimTimes(), 2);

  struct Case {
    const char* stored;
    int32_t count;
  };
  // One proxy serves all rows, since SetRecord overwrites what the claim in the previous row left
  // behind.
  for (const auto& c : std::vector<Case>{{"", 0}, {"41", 41}, {"007", 7}}) {
    SCOPED_TRACE(c.stored);
    proxy.SetRecord("DailyRewardClaimTimes", c.stored);
    EXPECT_EQ(proxy.GetDailyRewardClaimTimes(), c.count);
    proxy.RecordDailyRewardClaim();
    EXPECT_EQ(proxy.GetRecord("DailyRewardClaimTimes"), std::to_string(c.count + 1));
  }
}

TEST(PlayerSaveProxyTest, DamagedClaimCountIsAnErrorAndStaysAsItWas) {
  PlayerSaveProxy proxy;
  proxy.SetRecord("DailyRewardClaimTimes", "two");
  EXPECT_THROW(proxy.GetDailyRewardClaimTimes(), std::invalid_argument);
  // The claim fails before it stores anything, so the damaged text is kept instead of counting
  // again from 1.
  EXPECT_THROW(proxy.RecordDailyRewardClaim(), std::invalid_argument);
  EXPECT_EQ(proxy.GetRecord("DailyRewardClaimTimes"), "two");
}

TEST(PlayerSaveProxyTest, RecordOfAnotherClassLeavesTheProxyWithoutOne) {
  PlayerSaveProxy proxy;
  // A record of the wrong class is not kept. Reads then fall back to zero or false, but the
  // writing calls below throw, so a change is not lost silently.
  proxy.AssignGameData(std::make_shared<PlayerItem>());
  EXPECT_EQ(proxy.GetGameData(), nullptr);
  EXPECT_EQ(proxy.currentEnergy(), 0);
  EXPECT_EQ(proxy.GetSecretSceneKeyCount(1), 0);
  EXPECT_FALSE(proxy.GetEpisodeStatus(1, 1));
  int64_t time = 5;
  EXPECT_FALSE(proxy.TryGetEarlybirdBundle("eb", time));
  EXPECT_EQ(time, 0);
  EXPECT_THROW(proxy.ObtainSecretSceneKey(1, 1), std::logic_error);
  EXPECT_THROW(proxy.RecordPayer(), std::logic_error);

  auto save = std::make_shared<PlayerSave>();
  save->currentEnergy = 42;
  // A record of the right class makes the same proxy usable again, and it holds the very object
  // passed in, not a copy.
  proxy.AssignGameData(save);
  EXPECT_EQ(proxy.GetGameData(), save);
  EXPECT_EQ(proxy.currentEnergy(), 42);
}
