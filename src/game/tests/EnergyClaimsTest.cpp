// What each energy, timer, early-bird and gacha purchase action changes, the
// waves it sends and that it saves once.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "foundation/errors/BaseActionException.h"
#include "game/replayactions/items/BuyGacha.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/items/ClaimDailyShareGacha.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/energy/ClaimOneTimeFreeEnergy.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/story/OpenEarlybird.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"

using namespace story_test;
using namespace LnF::ReplayActions;
using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::ReplayAction;
using Strings = std::vector<std::string>;

namespace {

constexpr int64_t kNow = 1709600000;  // 2024-03-05 00:53:20 UTC

// The list itself is nullable, so it starts as a present, empty vector before ids are added.
ClaimMinigameEnergy::CardList Cards(std::initializer_list<const char*> ids) {
  ClaimMinigameEnergy::CardList cards{std::vector<Nullable<std::string>>{}};
  for (const char* id : ids) cards->push_back(std::string(id));
  return cards;
}

class EnergyClaimsTest : public ::testing::Test {
 protected:
  // Takes the waves left from building the world, so each test sees only those of its own actions.
  EnergyClaimsTest() : w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json")) { w.TakeWaves(); }

  // Returns the refusal code, or 0 when the action ran. Other exception types pass through and
  // fail the test.
  int32_t CodeOf(ReplayAction& action, int64_t at) {
    try {
      w.Run(action, at);
    } catch (const BaseActionException& e) {
      return e.Code();
    }
    return 0;
  }

  StoryWorld w;
};

// From 120 the refill adds 180 to reach 300. The 7 bonus energy neither counts towards the ceiling
// nor changes.
TEST_F(EnergyClaimsTest, DailyRefillTopsUpToTheCeilingOnly) {
  w.Save().currentEnergy = 120;
  w.Save().currentBonusEnergy = 7;
  RefillDailyEnergy refill;
  w.Run(refill, kNow);
  EXPECT_EQ(w.Save().currentEnergy, 300);
  EXPECT_EQ(w.Save().currentBonusEnergy, 7);
  EXPECT_EQ(w.Saves(), 1);
  EXPECT_EQ(w.TakeWaves(), Strings{R"(receive_energy {"energy":180,"energy_current":300,"claim_day":1})"});

  // Above the ceiling nothing is added, but the count and the timer still move.
  w.Save().currentEnergy = 350;
  // The timer the first refill has set; running exactly at this second is already allowed.
  const int64_t next = w.Save().nextUpdateDailyEnergy;
  w.Run(refill, next);
  EXPECT_EQ(w.Save().currentEnergy, 350);
  EXPECT_EQ(w.Save().nextUpdateDailyEnergy, next + 24 * 3600);
  EXPECT_EQ(w.SaveProxy().GetRecord("DailyRewardClaimTimes"), "2");
  EXPECT_EQ(w.TakeWaves(), Strings{R"(receive_energy {"energy":0,"energy_current":350,"claim_day":2})"});
}

TEST_F(EnergyClaimsTest, AdvertEnergyHasItsOwnCoolDown) {
  w.Save().currentEnergy = 0;
  // A marker value that would show if the advert claim touched the daily timer.
  w.Save().nextUpdateDailyEnergy = 42;
  ClaimAdEnergy ad;
  w.Run(ad, kNow);
  EXPECT_EQ(w.Save().currentEnergy, 10);
  // 14400 seconds are four hours. One second before that the claim is refused, and at that second
  // it passes.
  EXPECT_EQ(w.Save().nextUpdateAdEnergy, kNow + 14400);
  EXPECT_EQ(w.Save().nextUpdateDailyEnergy, 42);
  EXPECT_EQ(w.TakeWaves(), Strings{R"(watch_ad {"entrance":"ad","item_id":"2","item_amount":10})"});

  EXPECT_EQ(CodeOf(ad, kNow + 14399), 0x100003);
  EXPECT_EQ(CodeOf(ad, kNow + 14400), 0);
  // 10 + 10: the refused claim in between has added nothing.
  EXPECT_EQ(w.Save().currentEnergy, 20);
}

TEST_F(EnergyClaimsTest, ShareRewardsGrowTheirCounters) {
  w.Save().currentEnergy = 5;
  ClaimShareEnergy share;
  w.Run(share, kNow);
  // 5 + 50, with no ceiling involved.
  EXPECT_EQ(w.Save().currentEnergy, 55);
  EXPECT_EQ(CodeOf(share, kNow + 1), 0x100003);

  ClaimDailyShareGacha draws;
  w.Run(draws, kNow);
  EXPECT_EQ(w.ItemProxy().gachaTimes(), 3);
  EXPECT_EQ(CodeOf(draws, kNow + 1), 0x100004);
  // Four runs but two saves, as the refused ones do not save.
  EXPECT_EQ(w.Saves(), 2);
  EXPECT_TRUE(w.TakeWaves().empty());
}

TEST_F(EnergyClaimsTest, FreeEnergyOnce) {
  w.Save().currentEnergy = 12;
  ClaimOneTimeFreeEnergy free(std::string("sku.free"));
  w.Run(free, kNow);
  EXPECT_TRUE(w.Save().freeEnergyBought);
  EXPECT_EQ(w.Save().currentEnergy, 5012);
  EXPECT_EQ(w.TakeWaves(), Strings{R"(receive_freeshopenergy {"item_id":"2","item_amount":5000,"item_current":5012})"});
  // A full day later the claim is still refused, because the flag decides and not a timer.
  EXPECT_EQ(CodeOf(free, kNow + 86400), 0x100005);
}

TEST_F(EnergyClaimsTest, MiniGameCountsEveryKnownCard) {
  w.Save().currentEnergy = 0;
  // card_lantern 10, card_gull 20; an unknown id adds nothing, a repeat counts again.
  ClaimMinigameEnergy game(Cards({"card_lantern", "card_gull", "card_kraken", "card_lantern"}), true);
  w.Run(game, kNow);
  // The cards give 10 + 20 + 0 + 10 = 40, and the advert adds 30, which is reported in a wave of
  // its own.
  EXPECT_EQ(w.Save().currentEnergy, 40 + 30);
  EXPECT_EQ(w.TakeWaves(), (Strings{R"(mini_game {"item_id":"2","item_amount":40,"is_claimed":1})",
                                    R"(watch_ad {"entrance":"mini game","item_id":"2","item_amount":30})"}));

  // These two entries add 0 energy, yet the claim is accepted and sends its wave; without the
  // advert there is no second wave.
  ClaimMinigameEnergy plain(std::vector<Nullable<std::string>>{std::string("card_eel"), std::nullopt}, false);
  w.Run(plain, w.Save().nextUpdateMiniGameEnergy);
  EXPECT_EQ(w.Save().currentEnergy, 70);
  EXPECT_EQ(w.TakeWaves(), Strings{R"(mini_game {"item_id":"2","item_amount":0,"is_claimed":1})"});
}

TEST_F(EnergyClaimsTest, BuyGachaPaysBasicEnergyFirst) {
  // The purchase needs a finished unlock episode, so this must come before the run.
  w.SaveProxy().RecordEpisodeStatus(1, 1);
  w.Save().currentEnergy = 30;
  w.Save().currentBonusEnergy = 80;
  BuyGacha buy;
  w.Run(buy, kNow);
  EXPECT_EQ(w.Save().currentEnergy, 0);
  // The price of 100 takes all 30 basic energy and then 70 of the 80 bonus energy. The 10 that
  // remain cannot pay for the second purchase below.
  EXPECT_EQ(w.Save().currentBonusEnergy, 10);
  EXPECT_EQ(w.ItemProxy().gachaTimes(), 1);
  EXPECT_EQ(w.Saves(), 1);
  EXPECT_TRUE(w.TakeWaves().empty());
  EXPECT_EQ(CodeOf(buy, kNow), 0x170011);
}

TEST_F(EnergyClaimsTest, EarlybirdKeepsItsFirstOpeningAndDoesNotSave) {
  const std::string id = "EARLYBIRD_DISCOUNT";  // the sample season's bundle
  struct Case {
    Nullable<std::string> id;
    int64_t at;
    int64_t stored;  // 0: no entry
  };
  // The rows run in order on one world. The empty, absent and unknown ids leave no entry, the
  // fourth row stores kNow, and the fifth comes 500 seconds later without moving it.
  const Case cases[] = {
      {std::string(""), kNow, 0}, {std::nullopt, kNow, 0}, {std::string("EARLYBIRD_OTHER"), kNow, 0},
      {id, kNow, kNow},           {id, kNow + 500, kNow},  // opened before: the first time stays
  };
  for (const Case& c : cases) {
    OpenEarlybird open(c.id);
    w.Run(open, c.at);
    // Reset for each row, so that 0 still means no entry when the lookup finds nothing.
    int64_t stored = 0;
    w.SaveProxy().TryGetEarlybirdBundle(id, stored);
    EXPECT_EQ(stored, c.stored) << c.id.value_or("(none)");
    EXPECT_EQ(w.Save().earlybirdBundles->size(), c.stored ? 1u : 0u);
  }
  EXPECT_EQ(w.Saves(), 0);
  EXPECT_TRUE(w.TakeWaves().empty());
}

}  // namespace
