// The walks from a key command to the next one over the fixture season.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "StoryFixture.h"
#include "foundation/errors/BaseActionException.h"
#include "game/replayactions/items/UpdateCollectionHandler.h"
#include "game/replayactions/story/UpdatePlayerProgressionHandler.h"

using Kestrix::BaseGame::BaseActionException;
using LnF::ReplayActions::UpdateCollectionHandler;
using LnF::ReplayActions::UpdatePlayerProgressionHandler;
using namespace story_test;

namespace {

struct WalkCase {
  const char* name;
  int32_t from, branch, choice;
  int32_t next, branchAfter;
  // Record made by the last fork crossed: branch entered and gain; -1: none.
  int32_t recordBranch, recordGain;
  std::optional<std::string> secretSceneId;
  int32_t leastAp;
};

}  // namespace

TEST(StoryWalkTest, NextKeyCommand) {
  auto episode = FixtureStory()->GetEpisode(1, 1);
  const WalkCase cases[] = {
      {"plain line to plain line", 1, 0, 0, 3, 0, -1, 0, std::nullopt, INT_MAX},
      {"stage commands are passed", 0, 0, 0, 1, 0, -1, 0, std::nullopt, INT_MAX},
      {"choice 1 takes one fork", 3, 0, 1, 7, 2, 2, 1, std::nullopt, INT_MAX},
      // Two branch ends with the same choice: the last fork's record, the
      // scene of the first (the second has none).
      {"two forks in one walk", 3, 0, 0, 9, 3, 3, 2, "ss_a", 5},
      {"plain line into a rejoin", 7, 2, 0, 9, 3, 3, 0, std::nullopt, INT_MAX},
      // The fork after the last key line leads to the episode end: no key left.
      {"fork then episode end", 9, 3, 0, 9, 4, 4, 7, "ss_c", 0},
  };
  for (const auto& c : cases) {
    int32_t branch = c.branch;
    std::shared_ptr<LnF::Game::Data::ProgressionRecord> record;
    Kestrix::BaseGame::Nullable<std::string> scene = std::string("stale");
    int32_t leastAp = -5;
    int32_t next =
        UpdatePlayerProgressionHandler::GetNextKeyCommandIndex(*episode, c.from, branch, c.choice, record, scene, leastAp);
    EXPECT_EQ(next, c.next) << c.name;
    EXPECT_EQ(branch, c.branchAfter) << c.name;
    if (c.recordBranch < 0) {
      EXPECT_EQ(record, nullptr) << c.name;
    } else if (record) {
      EXPECT_EQ(record->episode, 1) << c.name;
      EXPECT_EQ(record->branch, c.recordBranch) << c.name;
      EXPECT_EQ(record->affinityPoint, c.recordGain) << c.name;
    } else {
      ADD_FAILURE() << c.name << ": no record";
    }
    EXPECT_EQ(scene, c.secretSceneId) << c.name;
    EXPECT_EQ(leastAp, c.leastAp) << c.name;

    // The collection walk takes the same road without records.
    EXPECT_EQ(UpdateCollectionHandler::GetNextKeyCommandIndex(*episode, c.from, c.branch, c.choice), c.next) << c.name;
  }
}

TEST(StoryWalkTest, CommandAfterAKeyCommand) {
  auto episode = FixtureStory()->GetEpisode(1, 1);
  struct Case {
    const char* name;
    int32_t from, branch, choice, next, branchAfter;
  } cases[] = {
      {"the following command", 1, 0, 0, 2, 0},
      // Only the first branch end is crossed: the resume point is the new branch's start.
      {"start of the forked branch", 3, 0, 0, 5, 1},
      {"start of the other fork", 3, 0, 1, 7, 2},
  };
  for (const auto& c : cases) {
    int32_t branch = c.branch;
    EXPECT_EQ(UpdatePlayerProgressionHandler::GetNextCommandIndex(*episode, c.from, branch, c.choice), c.next) << c.name;
    EXPECT_EQ(branch, c.branchAfter) << c.name;
  }
  auto last = FixtureStory()->GetEpisode(1, 3);
  int32_t branch = 0;
  EXPECT_EQ(UpdatePlayerProgressionHandler::GetNextCommandIndex(*last, 0, branch, 0), 0) << "episode end follows";
}

TEST(StoryWalkTest, BrokenPositionsAndForksFail) {
  auto story = FixtureStory();
  auto episode = story->GetEpisode(1, 1);
  // A fork that leads back to its own branch, which has no key command.
  auto circling = MakeEpisode(1, 9, false,
                              {{1, CommandType::DIALOGUE}, {0, CommandType::COMMAND}, {2, CommandType::LOCATION},
                               {0, CommandType::COMMAND}, {-1, CommandType::COMMAND}},
                              {{0, {{1}}}, {2, {{1}}}});
  auto strayFork = MakeEpisode(1, 9, false, {{1, CommandType::DIALOGUE}, {0, CommandType::COMMAND}, {-1, CommandType::COMMAND}},
                               {{0, {{5}}}});
  struct Case {
    const char* name;
    const EpisodeConfig* episode;
    int32_t from, branch, choice;
  } cases[] = {
      {"choice without a fork", episode.get(), 3, 0, 2},
      {"negative choice", episode.get(), 3, 0, -1},
      {"branch index outside", episode.get(), 3, 9, 0},
      {"index past the list", episode.get(), 13, 0, 0},
      {"negative index", episode.get(), -1, 0, 0},
      {"forks that circle", circling.get(), 0, 0, 0},
      {"fork into a missing branch", strayFork.get(), 0, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t branch = c.branch;
    std::shared_ptr<LnF::Game::Data::ProgressionRecord> record;
    Kestrix::BaseGame::Nullable<std::string> scene;
    int32_t leastAp = 0;
    try {
      UpdatePlayerProgressionHandler::GetNextKeyCommandIndex(*c.episode, c.from, branch, c.choice, record, scene, leastAp);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const BaseActionException& e) {
      EXPECT_EQ(e.Code(), 0x110001) << c.name << ": " << e.what();
    }
    try {
      UpdateCollectionHandler::GetNextKeyCommandIndex(*c.episode, c.from, c.branch, c.choice);
      ADD_FAILURE() << c.name << ": no failure of the collection walk";
    } catch (const BaseActionException& e) {
      EXPECT_EQ(e.Code(), 0x170001) << c.name << ": " << e.what();
    }
  }
}
