// Whole headless runs of lnf-game against its in-process game server, as a
// player's machine runs them: a new player plays the sample season from the
// title to its end and back, and a second run resumes where the first left.
#include <gtest/gtest.h>

#include <cstdio>

#include "GameProcess.h"
#include "SeasonWalk.h"
#include "engine/tests/TestSupport.h"

namespace {

const std::filesystem::path kStories = std::filesystem::path(LNF_SOURCE_DIR) / "content" / "stories";

using app_test::GameRun;

GameRun Game(const std::filesystem::path& data, const std::string& args) {
  return app_test::RunGame("--headless --data " + data.string() + " " + args);
}

std::vector<std::string> Without(const std::vector<std::string>& events, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const auto& e : events)
    if (e.rfind(prefix, 0) != 0) kept.push_back(e);
  return kept;
}

// Every energy change starts where the one before ended.
void ExpectEnergyChain(const std::vector<std::string>& events) {
  long long at = -1;
  int changes = 0;
  for (const auto& e : events) {
    long long before = 0, after = 0;
    if (std::sscanf(e.c_str(), "ENERGY %lld -> %lld", &before, &after) != 2) continue;
    if (at >= 0) EXPECT_EQ(before, at) << e;
    EXPECT_NE(before, after) << e;
    at = after;
    ++changes;
  }
  EXPECT_GT(changes, 0) << "reading costs energy";
}

std::vector<std::string> Framed(std::vector<std::string> middle, bool backAtTitle) {
  middle.insert(middle.begin(), "TITLE");
  if (backAtTitle) middle.push_back("TITLE");
  middle.push_back("QUIT");
  return middle;
}

// A new player's whole season with the first options, from the title back to it.
std::vector<std::string> WholeSeason() {
  app_test::SeasonWalk walk({}, "Robin");
  walk.Episode(kStories / "s01e01.json");
  walk.Episode(kStories / "s01e02.json");
  return Framed(walk.events, true);
}

TEST(GameRunTest, ANewPlayerPlaysTheSeasonToTheTitleAndASecondRunResumes) {
  engine::test::TempDir data;
  GameRun first = Game(data.path(), "");
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(Without(first.events(), "ENERGY "), WholeSeason());
  ExpectEnergyChain(first.events());

  // The season is over: a second run finds the player at its last episode's end.
  GameRun second = Game(data.path(), "");
  ASSERT_EQ(second.code, 0);
  const auto events = Without(second.events(), "ENERGY ");
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 2),
            (std::vector<std::string>{"TITLE", "EPISODE S01E02"}));
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"END S01E02", "TITLE", "QUIT"}));
  for (const auto& e : events) EXPECT_EQ(e.find("S01E01"), std::string::npos) << e;
}

// Asked for more episodes than the season has, the run still ends at the
// title the season's end leads back to.
TEST(GameRunTest, MoreEpisodesThanTheSeasonHasEndAtTheTitle) {
  engine::test::TempDir data;
  GameRun run = Game(data.path(), "--episodes 5");
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(Without(run.events(), "ENERGY "), WholeSeason());
}

// One episode with the other options, then the rest in a second run: the
// player's branch, name and affinity carry over.
TEST(GameRunTest, ASecondRunResumesAtTheNextEpisodeWithTheFirstRunsChoices) {
  engine::test::TempDir data;
  GameRun first = Game(data.path(), "--episodes 1 --choices 1 --name Wren");
  ASSERT_EQ(first.code, 0);
  app_test::SeasonWalk walk({1}, "Wren");
  walk.Episode(kStories / "s01e01.json");
  std::vector<std::string> expected = walk.events;
  expected.insert(expected.begin(), "TITLE");
  expected.push_back("QUIT");
  EXPECT_EQ(Without(first.events(), "ENERGY "), expected);

  GameRun second = Game(data.path(), "--choices 1");
  ASSERT_EQ(second.code, 0);
  app_test::SeasonWalk rest({1, 1}, "Wren");
  rest.Episode(kStories / "s01e01.json");
  const size_t firstEpisode = rest.events.size();
  rest.Episode(kStories / "s01e02.json");
  std::vector<std::string> tail(rest.events.begin() + static_cast<long>(firstEpisode), rest.events.end());
  EXPECT_EQ(Without(second.events(), "ENERGY "), Framed(tail, true));
  ExpectEnergyChain(second.events());
}

}  // namespace
