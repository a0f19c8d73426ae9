// The daily, weekly and mini-game timers each claim sets, against the C
// library's calendar: the oracle builds the same anchor with gmtime_r and
// timegm (which also rolls hours above 23 and days across months).
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <ostream>
#include <string>

#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "game/config/MiniGameConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/replayactions/items/ClaimDailyShareGacha.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"

using namespace story_test;
using LnF::Game::Config::MiniGameConfig;
using LnF::Game::Config::PlayerConfig;

namespace {

// Selects the action to run, the configured hour it reads and the field it sets. WeeklyShare is
// the only one that moves by seven days; the others move by one.
enum class Timer { DailyEnergy, WeeklyShare, DailyShareGacha, MiniGame };

// Takes ordinary years and months and shifts them to what std::tm expects: years since 1900 and
// months from 0. timegm reads the fields as UTC, so the time zone of the machine has no effect.
int64_t Utc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

// Places the anchor at the given hour of the current day, or of a Monday for the weekly timer, and
// moves it on by one period if it is not later than now. A claim exactly at the hour therefore
// waits a full period: at 08:00 with hour 8 the result is 08:00 tomorrow.
int64_t Oracle(Timer timer, int64_t at, int hour) {
  const std::time_t now = at;
  std::tm d{};
  gmtime_r(&now, &d);
  const bool weekly = timer == Timer::WeeklyShare;
  // tm_wday counts from Sunday as 0. Wednesday 6 March gives 1 - 3 = -2 and goes back to Monday
  // the 4th; Sunday the 10th gives +1 and goes forward to Monday the 11th, which is already the
  // coming anchor. Days below 1 or past the month's end are left for timegm to settle.
  if (weekly) d.tm_mday += 1 - d.tm_wday;
  d.tm_hour = hour;
  d.tm_min = 0;
  d.tm_sec = 0;
  // timegm also normalises the fields in place: hour 30 on 5 March becomes hour 6 on 6 March. The
  // step below then starts from a valid date.
  std::time_t t = timegm(&d);
  if (t <= now) {
    d.tm_mday += weekly ? 7 : 1;
    t = timegm(&d);
  }
  return t;
}

struct TimerCase {
  const char* name;
  Timer timer;
  int hour;
  int64_t at;
  int64_t expected;  // 0 where only the oracle speaks
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class RefillTimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(RefillTimerTest, MatchesTheCalendar) {
  const TimerCase& c = GetParam();
  // Loaded anew for each case, because the switch below writes the case's hour into the
  // configuration that the action reads.
  StoryWorld w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json"));
  auto player = w.configs->GetConfig<PlayerConfig>("Player");
  auto miniGame = w.configs->GetConfig<MiniGameConfig>("MiniGame");

  int64_t timer = 0;
  switch (c.timer) {
    case Timer::DailyEnergy: {
      player->dailyEnergyRefillHourUTC = c.hour;
      LnF::ReplayActions::RefillDailyEnergy action;
      w.Run(action, c.at);
      timer = w.Save().nextUpdateDailyEnergy;
      break;
    }
    case Timer::WeeklyShare: {
      player->shareEnergyRefillHourUTC = c.hour;
      LnF::ReplayActions::ClaimShareEnergy action;
      w.Run(action, c.at);
      timer = w.Save().nextUpdateShareEnergy;
      break;
    }
    case Timer::DailyShareGacha: {
      player->dailyShareGachaRefillHourUTC = c.hour;
      LnF::ReplayActions::ClaimDailyShareGacha action;
      w.Run(action, c.at);
      // This timer is kept in the item record; the other three are in the save record.
      timer = w.ItemProxy().Writer()->nextUpdateShareGachaTimes;
      break;
    }
    case Timer::MiniGame: {
      miniGame->miniGameResetHourUTC = c.hour;
      // No cards and no advert: even a claim that brings nothing extra sets the timer.
      LnF::ReplayActions::ClaimMinigameEnergy action({}, false);
      w.Run(action, c.at);
      timer = w.Save().nextUpdateMiniGameEnergy;
      break;
    }
  }
  // The oracle checks every case. The literal dates below guard against an error that the oracle
  // and the game code might share.
  EXPECT_EQ(timer, Oracle(c.timer, c.at, c.hour));
  if (c.expected) {
    EXPECT_EQ(timer, c.expected);
  }
  // Strictly later than the claim, or the timer would already have run out at the moment it was
  // set.
  EXPECT_GT(timer, c.at);
}

// 2024-03-04 is a Monday; 2024 is a leap year.
INSTANTIATE_TEST_SUITE_P(
    Timers, RefillTimerTest,
    ::testing::Values(
        TimerCase{"DailyBeforeTheHour", Timer::DailyEnergy, 8, Utc(2024, 3, 5, 7, 59), Utc(2024, 3, 5, 8)},
        TimerCase{"DailyAtTheHour", Timer::DailyEnergy, 8, Utc(2024, 3, 5, 8), Utc(2024, 3, 6, 8)},
        TimerCase{"DailyMidnightHour", Timer::DailyEnergy, 0, Utc(2024, 3, 5, 0), Utc(2024, 3, 6, 0)},
        TimerCase{"DailyLastSecondOfYear", Timer::DailyEnergy, 8, Utc(2023, 12, 31, 23, 59, 59), Utc(2024, 1, 1, 8)},
        TimerCase{"DailyIntoLeapDay", Timer::DailyEnergy, 8, Utc(2024, 2, 28, 9), Utc(2024, 2, 29, 8)},
        TimerCase{"DailyHourAbove23RollsOver", Timer::DailyEnergy, 30, Utc(2024, 3, 5, 7), Utc(2024, 3, 6, 6)},
        TimerCase{"DailyHourAbove23IsTomorrow", Timer::DailyEnergy, 26, Utc(2024, 3, 6, 3), 0},
        TimerCase{"WeeklyWednesday", Timer::WeeklyShare, 5, Utc(2024, 3, 6, 10), Utc(2024, 3, 11, 5)},
        TimerCase{"WeeklyMondayBeforeTheHour", Timer::WeeklyShare, 5, Utc(2024, 3, 4, 4), Utc(2024, 3, 4, 5)},
        TimerCase{"WeeklyMondayAtTheHour", Timer::WeeklyShare, 5, Utc(2024, 3, 4, 5), Utc(2024, 3, 11, 5)},
        TimerCase{"WeeklySundayIsTheEndOfTheWeek", Timer::WeeklyShare, 5, Utc(2024, 3, 10, 12), Utc(2024, 3, 11, 5)},
        TimerCase{"WeeklySundayAcrossTheMonth", Timer::WeeklyShare, 0, Utc(2024, 3, 31, 23), Utc(2024, 4, 1, 0)},
        TimerCase{"WeeklySaturday", Timer::WeeklyShare, 23, Utc(2024, 3, 9, 23, 30), Utc(2024, 3, 11, 23)},
        TimerCase{"WeeklyMondayInTheLastMonth", Timer::WeeklyShare, 5, Utc(2024, 3, 1, 12), Utc(2024, 3, 4, 5)},
        TimerCase{"WeeklyAcrossTheYear", Timer::WeeklyShare, 9, Utc(2025, 1, 1, 10), Utc(2025, 1, 6, 9)},
        TimerCase{"ShareGachaBeforeTheHour", Timer::DailyShareGacha, 5, Utc(2024, 3, 5, 4), Utc(2024, 3, 5, 5)},
        TimerCase{"ShareGachaAfterTheHour", Timer::DailyShareGacha, 5, Utc(2024, 3, 5, 6), Utc(2024, 3, 6, 5)},
        TimerCase{"ShareGachaEndOfFebruary", Timer::DailyShareGacha, 23, Utc(2023, 2, 28, 23, 0, 1),
                  Utc(2023, 3, 1, 23)},
        TimerCase{"MiniGameLateEvening", Timer::MiniGame, 0, Utc(2024, 3, 5, 23, 30), Utc(2024, 3, 6, 0)},
        TimerCase{"MiniGameBeforeTheHour", Timer::MiniGame, 12, Utc(2024, 3, 5, 11, 59, 59), Utc(2024, 3, 5, 12)},
        TimerCase{"MiniGameAtTheHour", Timer::MiniGame, 12, Utc(2024, 3, 5, 12), Utc(2024, 3, 6, 12)}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

}  // namespace
