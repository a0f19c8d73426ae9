// Every refusal of the energy, timer, pet-name and gacha actions: its code and
// message, and the player data exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "RefusalCheck.h"
#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "game/config/MiniGameConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/config/SensitiveWordConfig.h"
#include "game/replayactions/items/BuyGacha.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/items/ClaimDailyShareGacha.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/energy/ClaimOneTimeFreeEnergy.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/replayactions/story/SetPetName.h"

using namespace story_test;
using Kestrix::BaseGame::ReplayAction;
using namespace LnF::ReplayActions;
using LnF::Game::Config::MiniGameConfig;
using LnF::Game::Config::PlayerConfig;

namespace {

// Each action in the table runs at this moment, so a timer set to kNow + 1 is missed by a single
// second.
constexpr int64_t kNow = 1709600000;  // 2024-03-05 00:53:20 UTC

// One row: how to prepare the world, which action to run, and the exact code and message expected.
// The action is kept as a factory so that it is built when the test runs and not when the table
// is.
struct Refusal {
  const char* name;
  // May be null when the fresh world already leads to the refusal, as for the pet names.
  std::function<void(StoryWorld&)> setup;
  std::function<std::shared_ptr<ReplayAction>()> action;
  int32_t code;
  std::string message;
};

// Returns a factory that holds copies of the arguments and builds a new action on each call, so
// nothing in the table refers to a temporary.
template <class A, class... Args>
std::function<std::shared_ptr<ReplayAction>()> Make(Args... args) {
  return [=] { return std::make_shared<A>(args...); };
}

// Repeats one known card n times. Repeats count towards the limit, so the number alone decides
// whether the list is too long.
ClaimMinigameEnergy::CardList Cards(int n) {
  ClaimMinigameEnergy::CardList cards{std::vector<Kestrix::BaseGame::Nullable<std::string>>{}};
  for (int i = 0; i < n; ++i) cards->push_back(std::string("card_lantern"));
  return cards;
}

// Gives a reference into the world's own configuration, so a setup can change a value that the
// action will read afterwards.
PlayerConfig& Player(StoryWorld& w) { return *w.configs->GetConfig<PlayerConfig>("Player"); }

// The test library finds this by argument-dependent lookup and prints the row's name in its output
// instead of the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class EnergyRefusalsTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(EnergyRefusalsTest, ChangesNothing) {
  const Refusal& r = GetParam();
  // Every row gets a newly loaded world, because some setups change the configuration itself.
  StoryWorld w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json"));
  if (r.setup) r.setup(w);
  // Compares code and message and also the player data before and after, so an action that changes
  // something first and refuses later fails here.
  ExpectRefusedUnchanged(w, *r.action(), kNow, r.code, r.message, r.name);
}

// Each setup aims at one refusal and removes other reasons for it where needed. The card limit is
// 5 - 1 = 4, so four cards reach the timer check while five are refused earlier. The row names
// become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Energy, EnergyRefusalsTest,
    ::testing::Values(
        Refusal{"DailyRefillOneSecondEarly", [](StoryWorld& w) { w.Save().nextUpdateDailyEnergy = kNow + 1; },
                Make<RefillDailyEnergy>(), 0x100003, "Daily Energy time not reach"},
        Refusal{"AdvertOnCoolDown", [](StoryWorld& w) { w.Save().nextUpdateAdEnergy = kNow + 14400; },
                Make<ClaimAdEnergy>(), 0x100003, "Ads Energy time not reach"},
        Refusal{"ShareEnergyThisWeek", [](StoryWorld& w) { w.Save().nextUpdateShareEnergy = kNow + 60; },
                Make<ClaimShareEnergy>(), 0x100003, "Share Energy time not reach"},
        Refusal{"ShareGachaToday", [](StoryWorld& w) { w.ItemProxy().Writer()->nextUpdateShareGachaTimes = kNow + 1; },
                Make<ClaimDailyShareGacha>(), 0x100004, "Share Gacha time not reach"},
        Refusal{"MiniGameToday", [](StoryWorld& w) { w.Save().nextUpdateMiniGameEnergy = kNow + 1; },
                [] { return std::make_shared<ClaimMinigameEnergy>(Cards(4), true); }, 0x100003,
                "MiniGame Energy time not reach"},
        // cardCount 5, bitchCount 1: the count is refused before the timer is looked at.
        Refusal{"MiniGameFiveCardsBeforeTheTimer", [](StoryWorld& w) { w.Save().nextUpdateMiniGameEnergy = kNow + 1; },
                [] { return std::make_shared<ClaimMinigameEnergy>(Cards(5), false); }, 0x100007,
                "So much MiniGameCards!"},
        Refusal{"FreeEnergyTakenBefore", [](StoryWorld& w) { w.Save().freeEnergyBought = true; },
                Make<ClaimOneTimeFreeEnergy>(std::string("sku.free")), 0x100005,
                "You can only claim free energy one time"},
        // The unlock episode (1 in the sample season) is not finished, even with plenty of energy.
        Refusal{"GachaBeforeTheUnlockEpisode", [](StoryWorld& w) { w.Save().currentBonusEnergy = 100000; },
                Make<BuyGacha>(), 0x170010, "The unlock episode is not reached by the progression"},
        Refusal{"GachaFinishedInAnotherSeason",
                [](StoryWorld& w) {
                  // The episode number matches the unlock episode but the season does not. The
                  // 1000 energy rules out a refusal for lack of energy.
                  w.SaveProxy().RecordEpisodeStatus(2, 1);
                  w.Save().currentEnergy = 1000;
                },
                Make<BuyGacha>(), 0x170010, "The unlock episode is not reached by the progression"},
        Refusal{"GachaOneEnergyShort",
                [](StoryWorld& w) {
                  // With the episode finished, only the price is left to refuse: 30 + 69 = 99 is
                  // one short of 100, and neither pool may be charged in part.
                  w.SaveProxy().RecordEpisodeStatus(1, 1);
                  w.Save().currentEnergy = 30;
                  w.Save().currentBonusEnergy = 69;
                },
                Make<BuyGacha>(), 0x170011, "Lack of Energy to buy gacha"},
        Refusal{"PetNameEmpty", nullptr, Make<SetPetName>(std::string()), 0x100001, "Illegal PetName!"},
        Refusal{"PetNameNone", nullptr, Make<SetPetName>(std::nullopt), 0x100001, "Illegal PetName!"},
        // A hour the date-time cannot take fails before the energy or draws move.
        Refusal{"WeeklyRefillHour24", [](StoryWorld& w) { Player(w).shareEnergyRefillHourUTC = 24; },
                Make<ClaimShareEnergy>(), 0x10010, "The configured refill hour 24 is not an hour of the day"},
        Refusal{"ShareGachaHourNegative", [](StoryWorld& w) { Player(w).dailyShareGachaRefillHourUTC = -1; },
                Make<ClaimDailyShareGacha>(), 0x10010, "The configured refill hour -1 is not an hour of the day"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
