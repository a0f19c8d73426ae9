// The sample season read from a new player to its last line through
// UpdatePlayerProgression, as the story engine sends the steps: after every
// step the progression, energies, forks taken and waves are those the rules
// give for the shipped configuration. Run A takes the first option at the
// first episode's choice and passes the secret scene's affinity gate; run B
// takes the other option, meets the gate without affinity, is refused until
// it holds a key, and runs out of energy at the very last line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "engine/text/Format.h"
#include "foundation/errors/BaseActionException.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"

using namespace story_test;
using engine::text::Format;
using Kestrix::BaseGame::BaseActionException;
using LnF::Game::Data::ProgressionSnapshot;
using LnF::ReplayActions::UpdatePlayerProgression;
using Strings = std::vector<std::string>;

namespace {

std::string Read(int chapter, int phrase, int64_t basic, int64_t bonus) {
  return Format(R"(read_story {{"chapter":{0},"scene":1,"phrase":{1},"energy_basic":{2},"energy_bonus":{3}}})",
                chapter, phrase, basic, bonus);
}

std::string Choice(int chapter, int branch, int choice, int gain, int affinity) {
  return Format(
      R"(make_choices {{"chapter":{0},"choice_id":{1},"choice":{2},"favorability":{3},"favorability_current":{4}}})",
      chapter, branch, choice, gain, affinity);
}

std::string Unlock(const char* type, int affinity) {
  return Format(
      R"(secret_scene_unlock {{"unlock_type":"{0}","scene_key":"ss_pier_song","favorability_current":{1}}})", type,
      affinity);
}

struct Row {
  int32_t index, choice;
  Position after;
  int64_t basic, bonus;
  Strings waves;
  int32_t refusal = 0;
};

// Sends each row's step with a snapshot of its own and checks what it left.
void Play(StoryWorld& w, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    const Position before = PositionOf(w);
    const std::string saved = w.Serialized();
    const auto previousSnapshot = w.Progression().snapshot;
    UpdatePlayerProgression step;
    step.SeasonNumber = 1;
    step.EpisodeNumber = before.episode;
    step.commandIndex = row.index;
    step.lastChoice = row.choice;
    step.snapshot = std::make_shared<ProgressionSnapshot>();
    step.snapshot->backgroundName = Format("bg_{0}_{1}", before.episode, row.index);
    const std::string where = Format("E{0} index {1} choice {2}", before.episode, row.index, row.choice);

    if (row.refusal) {
      try {
        w.Run(step);
        ADD_FAILURE() << where << ": not refused";
      } catch (const BaseActionException& e) {
        EXPECT_EQ(e.Code(), row.refusal) << where;
      }
      EXPECT_EQ(w.Serialized(), saved) << where;
      EXPECT_TRUE(w.TakeWaves().empty()) << where;
      continue;
    }
    w.Run(step);
    EXPECT_EQ(PositionOf(w), row.after) << where;
    EXPECT_EQ(w.Save().currentEnergy, row.basic) << where;
    EXPECT_EQ(w.Save().currentBonusEnergy, row.bonus) << where;
    EXPECT_EQ(w.TakeWaves(), row.waves) << where;
    // The stage is kept with the step, cleared in a new episode, untouched when nothing moved.
    if (row.after.episode != before.episode)
      EXPECT_EQ(w.Progression().snapshot, nullptr) << where;
    else if (row.after == before)
      EXPECT_EQ(w.Progression().snapshot, previousSnapshot) << where;
    else
      EXPECT_EQ(w.Progression().snapshot, step.snapshot) << where;
  }
}

Strings RecordsOf(const StoryWorld& w) {
  Strings out;
  auto season = w.ProgressionProxy().CurrentSeasonProgressions();
  if (season && season->records)
    for (const auto& r : *season->records) out.push_back(Format("{0}/{1}/{2}", r->episode, r->branch, r->affinityPoint));
  return out;
}

std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> SampleSeason() {
  shipped::Prepare();
  return shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
}

// Episode 1 up to its choice, the same in both runs (300 basic, 100 bonus at the start).
std::vector<Row> FirstLines(int64_t basic, int64_t bonus) {
  auto b = [&](int steps) { return std::max<int64_t>(0, basic - 10 * steps); };
  return {
      {4, 0, {1, 106, 5, 0, 106, 5, 0, -1, 0}, b(1), bonus, {Read(1, 106, b(1), bonus)}},
      // The name entry between two lines is passed and becomes the resume point.
      {5, 0, {1, 108, 7, 0, 107, 6, 0, -1, 0}, b(2), bonus, {Read(1, 108, b(2), bonus)}},
      {7, 0, {1, 110, 9, 0, 109, 8, 0, -1, 0}, b(3), bonus, {Read(1, 110, b(3), bonus)}},
      {9, 0, {1, 111, 10, 0, 111, 10, 0, -1, 0}, b(4), bonus, {Read(1, 111, b(4), bonus)}},
      {10, 0, {1, 112, 11, 0, 112, 11, 0, -1, 0}, b(5), bonus, {Read(1, 112, b(5), bonus)}},
  };
}

}  // namespace

TEST(SampleSeasonRunTest, FirstChoiceAndTheAffinityGate) {
  StoryWorld w(SampleSeason());
  EXPECT_EQ(PositionOf(w), (Position{1, 105, 4, 0, 101, 0, 0, -1, 0}));
  ASSERT_EQ(w.Save().currentEnergy, 300);
  ASSERT_EQ(w.Save().currentBonusEnergy, 100);

  Play(w, FirstLines(300, 100));
  Play(w, {
              // The choice forks into branch 1 (+10); the resume point is that branch's start.
              {11, 0, {1, 114, 14, 1, 113, 13, 1, 0, 10}, 240, 100, {Choice(1, 1, 0, 10, 10), Read(1, 114, 240, 100)}},
              {14, 0, {1, 115, 15, 1, 115, 15, 1, 0, 10}, 230, 100, {Read(1, 115, 230, 100)}},
              // Both branches rejoin in branch 3: a record, but no choice wave after a line.
              {15, 0, {1, 119, 21, 3, 118, 20, 3, 0, 10}, 220, 100, {Read(1, 119, 220, 100)}},
              {21, 0, {1, 120, 22, 3, 120, 22, 3, 0, 10}, 210, 100, {Read(1, 120, 210, 100)}},
              // The last line: on to episode 2's first line, lastChoiceId kept.
              {22, 0, {2, 205, 4, 0, 201, 0, 0, 0, 10}, 200, 100, {Read(2, 205, 200, 100)}},
          });
  EXPECT_EQ(RecordsOf(w), (Strings{"1/1/10", "1/3/0"}));
  EXPECT_EQ(w.SaveProxy().GetRecord("S01E01"), std::string("1"));
  EXPECT_FALSE(w.SaveProxy().GetEpisodeStatus(1, 2));

  Play(w, {
              {4, 0, {2, 206, 5, 0, 206, 5, 0, 0, 10}, 190, 100, {Read(2, 206, 190, 100)}},
              {5, 0, {2, 207, 6, 0, 207, 6, 0, 0, 10}, 180, 100, {Read(2, 207, 180, 100)}},
              {6, 0, {2, 208, 7, 0, 208, 7, 0, 0, 10}, 170, 100, {Read(2, 208, 170, 100)}},
              // The affinity check's fork opens the pier scene: 10 points reach its 10.
              {7, 0, {2, 209, 9, 1, 209, 9, 1, 0, 15}, 160, 100,
               {Unlock("favorability", 15), Choice(2, 1, 0, 5, 15), Read(2, 209, 160, 100)}},
              {9, 0, {2, 210, 10, 1, 210, 10, 1, 0, 15}, 150, 100, {Read(2, 210, 150, 100)}},
              {10, 0, {2, 213, 15, 3, 212, 14, 3, 0, 15}, 140, 100, {Read(2, 213, 140, 100)}},
              {15, 0, {2, 214, 16, 3, 214, 16, 3, 0, 15}, 130, 100, {Read(2, 214, 130, 100)}},
              {16, 1, {2, 216, 20, 5, 216, 20, 5, 1, 20}, 120, 100, {Choice(2, 5, 1, 5, 20), Read(2, 216, 120, 100)}},
              {20, 0, {2, 217, 22, 6, 217, 22, 6, 0, 20}, 110, 100, {Read(2, 217, 110, 100)}},
              // The season's last line only marks the episode finished.
              {22, 0, {2, 217, 22, 6, 217, 22, 6, 0, 20}, 110, 100, {}},
          });
  EXPECT_EQ(RecordsOf(w), (Strings{"1/1/10", "1/3/0", "2/1/5", "2/3/0", "2/5/5", "2/6/0"}));
  EXPECT_EQ(*w.Album().unlockedSecretScene, (std::vector<Kestrix::BaseGame::Nullable<std::string>>{"ss_pier_song"}));
  EXPECT_TRUE(w.SaveProxy().GetEpisodeStatus(1, 1));
  EXPECT_TRUE(w.SaveProxy().GetEpisodeStatus(1, 2));
  EXPECT_EQ(w.SaveProxy().GetSecretSceneKeyCount(1), 0);
}

TEST(SampleSeasonRunTest, OtherChoiceAndTheKeyGate) {
  StoryWorld w(SampleSeason());
  // Little basic energy: the bonus energy pays once the basic is gone.
  w.Save().currentEnergy = 95;

  Play(w, FirstLines(95, 100));
  Play(w, {
              {11, 1, {1, 116, 17, 2, 116, 17, 2, 1, 0}, 35, 100, {Choice(1, 2, 1, 0, 0), Read(1, 116, 35, 100)}},
              {17, 0, {1, 117, 18, 2, 117, 18, 2, 1, 0}, 25, 100, {Read(1, 117, 25, 100)}},
              {18, 0, {1, 119, 21, 3, 118, 20, 3, 0, 0}, 15, 100, {Read(1, 119, 15, 100)}},
              {21, 0, {1, 120, 22, 3, 120, 22, 3, 0, 0}, 5, 100, {Read(1, 120, 5, 100)}},
              {22, 0, {2, 205, 4, 0, 201, 0, 0, 0, 0}, 0, 95, {Read(2, 205, 0, 95)}},
              {4, 0, {2, 206, 5, 0, 206, 5, 0, 0, 0}, 0, 85, {Read(2, 206, 0, 85)}},
              {5, 0, {2, 207, 6, 0, 207, 6, 0, 0, 0}, 0, 75, {Read(2, 207, 0, 75)}},
              {6, 0, {2, 208, 7, 0, 208, 7, 0, 0, 0}, 0, 65, {Read(2, 208, 0, 65)}},
              // No affinity and no key: the scene's fork is refused.
              {7, 0, {}, 0, 0, {}, 0x100006},
          });
  EXPECT_EQ(RecordsOf(w), (Strings{"1/2/0", "1/3/0"}));

  // A key bought meanwhile opens the gate and is used up.
  w.SaveProxy().ObtainSecretSceneKey(1, 1);
  Play(w, {
              {7, 0, {2, 209, 9, 1, 209, 9, 1, 0, 5}, 0, 55,
               {Unlock("pay", 5), Choice(2, 1, 0, 5, 5), Read(2, 209, 0, 55)}},
              {9, 0, {2, 210, 10, 1, 210, 10, 1, 0, 5}, 0, 45, {Read(2, 210, 0, 45)}},
              {10, 0, {2, 213, 15, 3, 212, 14, 3, 0, 5}, 0, 35, {Read(2, 213, 0, 35)}},
              {15, 0, {2, 214, 16, 3, 214, 16, 3, 0, 5}, 0, 25, {Read(2, 214, 0, 25)}},
              {16, 0, {2, 215, 18, 4, 215, 18, 4, 0, 5}, 0, 15, {Choice(2, 4, 0, 0, 5), Read(2, 215, 0, 15)}},
              {18, 0, {2, 217, 22, 6, 217, 22, 6, 0, 5}, 0, 5, {Read(2, 217, 0, 5)}},
              // The last line spends nothing but still needs the cost at hand.
              {22, 0, {}, 0, 0, {}, 0x100002},
          });
  EXPECT_FALSE(w.SaveProxy().GetEpisodeStatus(1, 2));
  EXPECT_FALSE(w.Save().secretSceneKeys->Contains(1));

  w.Save().currentBonusEnergy += 5;
  Play(w, {{22, 0, {2, 217, 22, 6, 217, 22, 6, 0, 5}, 0, 10, {}}});
  EXPECT_TRUE(w.SaveProxy().GetEpisodeStatus(1, 2));
  EXPECT_EQ(RecordsOf(w), (Strings{"1/2/0", "1/3/0", "2/1/5", "2/3/0", "2/4/0", "2/6/0"}));
  EXPECT_EQ(*w.Album().unlockedSecretScene, (std::vector<Kestrix::BaseGame::Nullable<std::string>>{"ss_pier_song"}));
}
