// The story handlers over the fixture season: what each step changes and reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "StoryWorld.h"
#include "foundation/login/Cheat.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/story/SwitchEpisode.h"
#include "game/replayactions/story/UnlockedInvitedSecretScene.h"
#include "game/replayactions/items/UpdateCollection.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"

using namespace story_test;
using LnF::Game::Data::ProgressionRecord;
using LnF::Game::Data::ProgressionSnapshot;
using LnF::Game::Data::SeasonProgression;
using LnF::ReplayActions::SwitchEpisode;
using LnF::ReplayActions::UnlockedInvitedSecretScene;
using LnF::ReplayActions::UpdateCollection;
using LnF::ReplayActions::UpdatePlayerProgression;
using Strings = std::vector<std::string>;

namespace {

// Builds a step of season 1. The index has to name the command the player stands at, because a
// step at any other index is refused. The choice is the position of a fork in the current branch
// and counts when the step crosses that fork.
UpdatePlayerProgression Step(int32_t episode, int32_t index, int32_t choice = 0,
                             std::shared_ptr<ProgressionSnapshot> snapshot = nullptr) {
  UpdatePlayerProgression step;
  step.SeasonNumber = 1;
  step.EpisodeNumber = episode;
  step.commandIndex = index;
  step.lastChoice = choice;
  step.snapshot = std::move(snapshot);
  return step;
}

// The player just read command 12 and stands at the choice 14.
void AtChoice(StoryWorld& w) {
  // The current fields name the key command to be read next, 14 at index 3. The resume fields name
  // the command right after the line just read, 13 at index 2. A step from command 12 leaves the
  // same position, so tests can start at the choice without running that step.
  auto& p = w.Progression();
  p.currentCommandId = 14;
  p.runtime_command_idx = 3;
  p.resumeCommandId = 13;
  p.resume_runtime_command_idx = 2;
}

// The four values must describe one and the same command, since nothing here derives one from
// another. The resume fields, lastChoiceId and the affinity points keep the values of a new player
// unless the test sets them.
void AtEpisode(StoryWorld& w, int32_t episode, int32_t commandId, int32_t index, int32_t branch = 0) {
  auto& p = w.Progression();
  p.currentEpisode = episode;
  p.currentCommandId = commandId;
  p.runtime_command_idx = index;
  p.runtime_branch_idx = branch;
}

// The gain is what SwitchEpisode adds up again when it rebuilds the affinity points from the
// records it keeps.
std::shared_ptr<ProgressionRecord> Record(int32_t episode, int32_t branch, int32_t gain) {
  auto r = std::make_shared<ProgressionRecord>();
  r->episode = episode;
  r->branch = branch;
  r->affinityPoint = gain;
  return r;
}

// Renders the records as episode/branch/gain in stored order, so one comparison covers content and
// order: "1/3/2" is episode 1, branch 3, 2 points. A missing season and a missing record list both
// give an empty result.
Strings RecordsOf(const StoryWorld& w) {
  Strings out;
  auto season = w.ProgressionProxy().CurrentSeasonProgressions();
  if (season && season->records)
    for (const auto& r : *season->records)
      out.push_back(std::to_string(r->episode) + "/" + std::to_string(r->branch) + "/" + std::to_string(r->affinityPoint));
  return out;
}

}  // namespace

TEST(StoryActionsTest, PlainLineSpendsAndKeepsTheSnapshot) {
  StoryWorld w(FixtureConfigs());
  // The values are the episode, then command id, index and branch of the current command, the same
  // three of the resume command, the last choice (-1 for none) and the affinity points.
  EXPECT_EQ(PositionOf(w), (Position{1, 12, 1, 0, 11, 0, 0, -1, 0})) << "a new player";
  auto snapshot = std::make_shared<ProgressionSnapshot>();
  snapshot->backgroundName = std::string("bg_pier");
  auto step = Step(1, 1, 0, snapshot);
  w.Run(step);
  EXPECT_EQ(PositionOf(w), (Position{1, 14, 3, 0, 13, 2, 0, -1, 0}));
  // The line costs 10 and basic energy pays first: 30 becomes 20 while the 5 bonus points stay.
  EXPECT_EQ(w.Save().currentEnergy, 20);
  EXPECT_EQ(w.Save().currentBonusEnergy, 5);
  EXPECT_EQ(w.Progression().snapshot, snapshot);
  EXPECT_EQ(w.Saves(), 1);
  EXPECT_EQ(w.TakeWaves(),
            (Strings{R"(read_story {"chapter":1,"scene":1,"phrase":14,"energy_basic":20,"energy_bonus":5})"}));
}

TEST(StoryActionsTest, SecretSceneOfAFork) {
  // Choice 0 at command 14 asks for 5 affinity points to open "ss_a" and otherwise takes one key
  // of id 1. The cases sit on both sides of that limit: 5 points are enough, 4 are not.
  struct Case {
    const char* name;
    int32_t affinity;
    int32_t keys;  // of key id 1
    bool inAlbum;
    const char* unlockType;
    int32_t keysAfter;
  } cases[] = {
      {"enough affinity takes no key", 5, 2, false, "favorability", 2},
      {"below it one key is used", 4, 2, false, "pay", 1},
      {"the last key removes the entry", 0, 1, false, "pay", 0},
      {"a scene in the album already", 9, 0, true, "favorability", 0},
  };
  for (const auto& c : cases) {
    StoryWorld w(FixtureConfigs());
    AtChoice(w);
    w.Progression().currentAffinityPoint = c.affinity;
    if (c.keys) w.SaveProxy().ObtainSecretSceneKey(1, c.keys);
    // Keys of another id must survive the step, which shows that the payment looks at the id and
    // not at the total of keys.
    w.SaveProxy().ObtainSecretSceneKey(2, 4);
    if (c.inAlbum) w.Album().unlockedSecretScene->push_back(std::string("ss_a"));

    auto step = Step(1, 3, 0);
    w.Run(step);
    // Two forks crossed: the record of the last one, the scene of the first.
    const int32_t ap = c.affinity + 2;
    // The resume command is 15, the first command behind the choice, although the player now
    // stands at 17 two branches further on.
    EXPECT_EQ(PositionOf(w), (Position{1, 17, 9, 3, 15, 5, 1, 0, ap})) << c.name;
    EXPECT_EQ(RecordsOf(w), (Strings{"1/3/2"})) << c.name;
    EXPECT_EQ(w.SaveProxy().GetSecretSceneKeyCount(1), c.keysAfter) << c.name;
    // A count of 0 alone would not show whether an empty entry stayed behind, so the map itself is
    // asked too.
    EXPECT_EQ(w.Save().secretSceneKeys->Contains(1), c.keysAfter > 0) << c.name;
    EXPECT_EQ(w.SaveProxy().GetSecretSceneKeyCount(2), 4) << c.name;
    // One entry is expected in all four cases, so a scene the album already holds is not added
    // twice.
    EXPECT_EQ(*w.Album().unlockedSecretScene, (std::vector<Kestrix::BaseGame::Nullable<std::string>>{"ss_a"})) << c.name;
    const std::string apText = std::to_string(ap);
    // Order matters here: the scene comes first, then the choice, then the new line. The waves
    // already carry the affinity points after the step, and energy falls by 10 once although two
    // forks are crossed.
    EXPECT_EQ(w.TakeWaves(),
              (Strings{std::string(R"(secret_scene_unlock {"unlock_type":")") + c.unlockType +
                           R"(","scene_key":"ss_a","favorability_current":)" + apText + "}",
                       R"(make_choices {"chapter":1,"choice_id":3,"choice":0,"favorability":2,"favorability_current":)" +
                           apText + "}",
                       R"(read_story {"chapter":1,"scene":1,"phrase":17,"energy_basic":20,"energy_bonus":5})"}))
        << c.name;
  }
}

TEST(StoryActionsTest, OtherForkWithoutSecretScene) {
  StoryWorld w(FixtureConfigs());
  AtChoice(w);
  // Choice 1 leads to branch 2, which starts with the key command 16. Nothing lies between the
  // fork and that line, so the current and the resume position are the same.
  auto step = Step(1, 3, 1);
  w.Run(step);
  EXPECT_EQ(PositionOf(w), (Position{1, 16, 7, 2, 16, 7, 2, 1, 1}));
  EXPECT_EQ(RecordsOf(w), (Strings{"1/2/1"}));
  EXPECT_TRUE(w.Album().unlockedSecretScene->empty());
  EXPECT_EQ(w.TakeWaves(),
            (Strings{R"(make_choices {"chapter":1,"choice_id":2,"choice":1,"favorability":1,"favorability_current":1})",
                     R"(read_story {"chapter":1,"scene":1,"phrase":16,"energy_basic":20,"energy_bonus":5})"}));
}

TEST(StoryActionsTest, ForkAfterTheLastLineEntersTheNextEpisode) {
  StoryWorld w(FixtureConfigs());
  AtEpisode(w, 1, 17, 9, 3);
  w.Progression().lastChoiceId = 1;
  w.Progression().currentAffinityPoint = 3;
  w.Progression().snapshot = std::make_shared<ProgressionSnapshot>();
  w.Save().currentEnergy = 3;
  w.Save().currentBonusEnergy = 20;
  auto step = Step(1, 9, 0);
  w.Run(step);
  // The fork's gain, record and scene are not applied; lastChoiceId stays.
  EXPECT_EQ(PositionOf(w), (Position{2, 22, 1, 0, 21, 0, 0, 1, 3}));
  EXPECT_EQ(w.Progression().snapshot, nullptr);
  EXPECT_TRUE(RecordsOf(w).empty());
  EXPECT_TRUE(w.Album().unlockedSecretScene->empty());
  // The cost of 10 is split: the 3 basic points go first and the other 7 come from bonus energy,
  // 20 - 7 = 13.
  EXPECT_EQ(w.Save().currentEnergy, 0);
  EXPECT_EQ(w.Save().currentBonusEnergy, 13);
  // Leaving the episode marks it as finished.
  EXPECT_TRUE(w.SaveProxy().GetEpisodeStatus(1, 1));
  EXPECT_EQ(w.TakeWaves(),
            (Strings{R"(read_story {"chapter":2,"scene":1,"phrase":22,"energy_basic":0,"energy_bonus":13})"}));
}

TEST(StoryActionsTest, TutorialStepIsFree) {
  StoryWorld w(FixtureConfigs());
  AtEpisode(w, 2, 22, 1);
  // With no energy at all, the same step in an ordinary episode would be refused. Episode 2 is a
  // tutorial, so it goes through and charges nothing.
  w.Save().currentEnergy = 0;
  w.Save().currentBonusEnergy = 0;
  auto step = Step(2, 1);
  w.Run(step);
  EXPECT_EQ(w.Progression().currentCommandId, 23);
  // The tutorial wave names the line that was read, 22, and the story wave names the line reached,
  // 23.
  EXPECT_EQ(w.Save().currentEnergy, 0);
  EXPECT_EQ(w.TakeWaves(),
            (Strings{R"(tutorial_step {"step":22})",
                     R"(read_story {"chapter":2,"scene":1,"phrase":23,"energy_basic":0,"energy_bonus":0})"}));
}

TEST(StoryActionsTest, LastLineOfTheStoryOnlyMarksTheEpisode) {
  StoryWorld w(FixtureConfigs());
  AtEpisode(w, 3, 31, 0);
  w.Save().currentEnergy = 10;
  const Position before = PositionOf(w);
  for (int i = 0; i < 2; ++i) {
    auto step = Step(3, 0);
    w.Run(step);
    EXPECT_EQ(PositionOf(w), before);
    EXPECT_EQ(w.Save().currentEnergy, 10);
    EXPECT_EQ(w.SaveProxy().GetRecord("S01E03"), std::string("1"));
    EXPECT_TRUE(w.TakeWaves().empty());
    EXPECT_EQ(w.Saves(), i + 1);
  }
}

TEST(StoryActionsTest, SwitchEpisodeDropsTheLaterForks) {
  StoryWorld w(FixtureConfigs());
  AtEpisode(w, 3, 31, 0);
  auto season = std::make_shared<SeasonProgression>();
  // The records are mixed on purpose: an episode 2 record stands between two of episode 1, so
  // cutting the list at the first later record would lose 1/3/2. The gains add up to the 12 points
  // set below.
  season->records = std::vector<std::shared_ptr<ProgressionRecord>>{Record(1, 2, 1), Record(2, 1, 4), Record(1, 3, 2),
                                                                    Record(3, 1, 5)};
  w.Progression().seasons->push_back(season);
  w.Progression().currentAffinityPoint = 12;
  w.Progression().lastChoiceId = 1;
  w.SaveProxy().RecordEpisodeStatus(1, 2);
  w.Album().unlockedSecretScene->push_back(std::string("ss_a"));
  w.Save().currentEnergy = 17;

  SwitchEpisode to2(1, 2);
  w.Run(to2);
  // Records of episode 2 and later go, and the points are summed anew from the rest: 1 + 2 = 3.
  // The last choice returns to -1.
  EXPECT_EQ(PositionOf(w), (Position{2, 22, 1, 0, 21, 0, 0, -1, 3}));
  EXPECT_EQ(RecordsOf(w), (Strings{"1/2/1", "1/3/2"}));
  // What the player has earned outlives the switch: the finished episode, the album scene and the
  // energy are untouched.
  EXPECT_TRUE(w.SaveProxy().GetEpisodeStatus(1, 2));
  EXPECT_EQ(w.Album().unlockedSecretScene->size(), 1u);
  EXPECT_EQ(w.Save().currentEnergy, 17);
  EXPECT_EQ(w.TakeWaves(), (Strings{R"(chapter_reset {"chapter":3,"scene":1,"phrase":31,"chapter_jump":2})"}));

  // The current episode restarts; a season without records sums to nothing.
  w.Progression().seasons->clear();
  w.Progression().currentCommandId = 23;
  SwitchEpisode again(1, 2);
  w.Run(again);
  EXPECT_EQ(PositionOf(w), (Position{2, 22, 1, 0, 21, 0, 0, -1, 0}));
  EXPECT_TRUE(w.Progression().seasons->empty());
  EXPECT_EQ(w.TakeWaves(), (Strings{R"(chapter_reset {"chapter":2,"scene":1,"phrase":23,"chapter_jump":2})"}));
}

TEST(StoryActionsTest, CollectionClaimGivesTheItem) {
  StoryWorld w(FixtureConfigs());
  AtChoice(w);
  // The player already owns one piece, so the claim has to add its two to it, 1 + 2 = 3, and the
  // item may appear just once among the unlocked ones.
  w.ItemProxy().obtainItem(1001, 1);
  UpdateCollection claim;
  claim.SeasonNumber = 1;
  claim.EpisodeNumber = 1;
  claim.commandIndex = 2;
  claim.itemCollectionId = 7;
  claim.itemId = 1001;
  claim.itemAmount = 2;
  w.Run(claim);
  EXPECT_TRUE(w.ItemProxy().isClaimedItemCollection(7));
  EXPECT_EQ(w.ItemProxy().getItemAmount(1001), 3);
  EXPECT_EQ(*w.ItemProxy().Writer()->unlockedItems, (std::vector<int32_t>{1001}));
  EXPECT_EQ(w.Saves(), 1);
  EXPECT_TRUE(w.TakeWaves().empty());
}

TEST(StoryActionsTest, InvitationScenes) {
  StoryWorld w(FixtureConfigs());
  // Two invited friends open the scenes that ask for 2 and 1, in album order, and not the one that
  // asks for 5. The scene "ss_a" asks for 0 but has another unlock type, so it stays out.
  w.Album().inviteFriendsCount = 2;
  w.Progression().currentAffinityPoint = 6;
  UnlockedInvitedSecretScene unlock;
  w.Run(unlock);
  EXPECT_EQ(*w.Album().unlockedSecretScene, (std::vector<Kestrix::BaseGame::Nullable<std::string>>{"inv_2", "inv_1"}));
  EXPECT_EQ(w.TakeWaves(),
            (Strings{R"(secret_scene_unlock {"unlock_type":"share","scene_key":"inv_2","favorability_current":6})",
                     R"(secret_scene_unlock {"unlock_type":"share","scene_key":"inv_1","favorability_current":6})"}));
  // Nothing new: no wave, still a save.
  w.Run(unlock);
  EXPECT_EQ(w.Album().unlockedSecretScene->size(), 2u);
  EXPECT_TRUE(w.TakeWaves().empty());
  EXPECT_EQ(w.Saves(), 2);
}


namespace {

Kestrix::BaseGame::Cheat MakeCheat(const char* command, std::vector<Kestrix::BaseGame::Nullable<std::string>> args) {
  Kestrix::BaseGame::Cheat cheat;
  cheat.command = std::string(command);
  cheat.args = std::move(args);
  return cheat;
}

}  // namespace

TEST(StoryActionsTest, CheatGrantsEnergyAndKeys) {
  StoryWorld w(FixtureConfigs());
  // Arguments read as kind|amount. Kind 0 adds bonus energy and kind 1 adds keys of id 1. The
  // unknown kind 7, the text without a bar and the null are passed over, and a third part is
  // ignored.
  auto cheat = MakeCheat("IapCheat", {"0|50", "1|2", "7|3", "skipped", std::nullopt, "0|1|ignored"});
  w.Run(cheat);
  EXPECT_EQ(w.Save().currentBonusEnergy, 5 + 50 + 1);
  EXPECT_EQ(w.Save().currentEnergy, 30);
  EXPECT_EQ(w.SaveProxy().GetSecretSceneKeyCount(1), 2);
  EXPECT_EQ(w.Saves(), 1);
}

TEST(StoryActionsTest, CheatTeleports) {
  StoryWorld w(FixtureConfigs());
  w.Progression().currentAffinityPoint = 4;
  w.Save().currentEnergy = 12;
  // The arguments are season, episode and command id. Command 16 is itself a key command, so the
  // current and the resume position both land on it. Affinity points and energy are kept.
  auto cheat = MakeCheat("Teleport", {"1", "1", "16"});
  w.Run(cheat);
  EXPECT_EQ(PositionOf(w), (Position{1, 16, 7, 2, 16, 7, 2, -1, 4}));
  // The assertion has to stop the test on null, because the next line reads through the pointer. A
  // teleport leaves a blank snapshot behind, not a missing one.
  ASSERT_NE(w.Progression().snapshot, nullptr);
  EXPECT_FALSE(w.Progression().snapshot->backgroundName.has_value());
  EXPECT_EQ(w.Save().currentEnergy, 12);

  // From a stage command to the first key command after it in its branch.
  auto toStart = MakeCheat("Teleport", {"1", "2", "21", "extra"});
  w.Run(toStart);
  EXPECT_EQ(PositionOf(w), (Position{2, 22, 1, 0, 21, 0, 0, -1, 4}));
  EXPECT_EQ(w.Saves(), 2);
}

