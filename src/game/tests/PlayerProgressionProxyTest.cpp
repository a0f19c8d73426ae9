// The progression proxy: season entries and the re-anchoring of the story
// position on the story configuration at every load.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/config/GameConfigCollection.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerProgressionProxy.h"

using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::GameConfigBase;
using Kestrix::BaseGame::GameConfigCollection;
using Kestrix::BaseGame::OrderedMap;
using LnF::Game::Config::BranchConfig;
using LnF::Game::Config::CommandConfig;
using LnF::Game::Config::CommandType;
using LnF::Game::Config::EpisodeConfig;
using LnF::Game::Config::SeasonConfig;
using LnF::Game::Config::StoryConfig;
using LnF::Game::Data::PlayerProgressionProxy;
using LnF::Game::Data::SeasonProgression;

namespace {

// A small story of one season and two episodes is built in memory and handed to PostLoad on a
// proxy whose stored position was set by hand. PostLoad finds the stored command in the story and
// works out its indexes again, or throws and leaves the position as it was. Other tests cover the
// season entries, which are found by season number minus one, and a proxy that has no record.
// Branch starts are passed as id and index by hand, so they must be kept in step with the command
// list beside them.
std::shared_ptr<EpisodeConfig> Episode(int32_t number, const std::vector<std::pair<int32_t, CommandType>>& commands,
                                       const std::vector<std::pair<int32_t, int32_t>>& branchStarts) {
  auto episode = std::make_shared<EpisodeConfig>();
  episode->season = 1;
  episode->episode = number;
  for (const auto& [id, type] : commands) {
    auto c = std::make_shared<CommandConfig>();
    c->commandId = id;
    c->commandType = type;
    episode->commands->push_back(c);
  }
  for (const auto& [id, index] : branchStarts) {
    auto b = std::make_shared<BranchConfig>();
    b->startCommandId = id;
    b->startCommandIndex = index;
    episode->branches->push_back(b);
  }
  return episode;
}

// Episode 1: [1 stage, 2 line, 0 | 3 choice, 0 | 4 stage, 5 line, -1], branches at 1, 3 and 4.
// Episode 2: [21 stage, 0 | 22 line, -1]: no key command in the first branch.
std::shared_ptr<GameConfigCollection> Configs() {
  shipped::Prepare();
  using enum CommandType;
  auto season = std::make_shared<SeasonConfig>();
  season->season = 1;
  // An index counts through the whole episode, the 0 entries included, so the branch that begins
  // with command 3 starts at index 3 and the one with command 4 at index 5.
  season->episodes->push_back(Episode(
      1, {{1, LOCATION}, {2, DIALOGUE}, {0, COMMAND}, {3, CHOICE}, {0, COMMAND}, {4, CHARACTERENTER}, {5, DIALOGUE},
          {-1, COMMAND}},
      {{1, 0}, {3, 3}, {4, 5}}));
  season->episodes->push_back(Episode(2, {{21, LOCATION}, {0, COMMAND}, {22, DIALOGUE}, {-1, COMMAND}}, {{21, 0}, {22, 2}}));
  auto story = std::make_shared<StoryConfig>();
  story->seasons->push_back(season);
  auto configs = std::make_shared<GameConfigCollection>();
  // The tests ask for the story under this same key, so the two names have to agree.
  configs->LoadFromConfigDictionary(OrderedMap<std::string, std::shared_ptr<GameConfigBase>>{{"Story", story}}, false);
  return configs;
}

// Holds the current and the resume position together, so one comparison also catches a change to
// the half a case expects to stay.
struct Position {
  int32_t commandId, commandIndex, branchIndex, resumeId, resumeIndex, resumeBranch;
  bool operator==(const Position&) const = default;
};

// Lets a failed comparison print the six values instead of raw bytes. It has to stay in the
// namespace of Position for the test library to find it.
std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "{" << p.commandId << ", " << p.commandIndex << ", " << p.branchIndex << " | " << p.resumeId << ", "
             << p.resumeIndex << ", " << p.resumeBranch << "}";
}

// The values are matched to the fields by place and are all integers, so swapping two of them
// would still compile.
Position Of(const PlayerProgressionProxy& proxy) {
  return {proxy.currentCommandId(),  proxy.runtimeCommandIndex(),       proxy.runtimeBranchIndex(),
          proxy.resumeCommandId(),   proxy.resumeRuntimeCommandIndex(), proxy.resumeRuntimeBranchIndex()};
}

}  // namespace

TEST(PlayerProgressionProxyTest, PostLoadAnchorsTheCurrentCommandOnAKeyCommand) {
  struct Case {
    const char* name;
    int32_t episode;
    int32_t commandId;
    Position expected;  // resume fields start at 70, 71, 72
  };
  // Lines and choices are key commands and stage commands are not. Command 4 sits at index 5 in
  // branch 2, so the position moves on to command 5 at index 6; command 3 is a choice and stays at
  // index 3 in branch 1.
  const std::vector<Case> cases = {
      {"stage command moves to the line after it", 1, 1, {2, 1, 0, 70, 71, 72}},
      {"stage command of the last branch", 1, 4, {5, 6, 2, 70, 71, 72}},
      {"a choice stays", 1, 3, {3, 3, 1, 70, 71, 72}},
      {"a line stays", 1, 5, {5, 6, 2, 70, 71, 72}},
      {"not set: the first key command, resuming from the start", 1, 0, {2, 1, 0, 1, 0, 0}},
  };
  const auto configs = Configs();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProgressionProxy proxy;
    auto& p = *proxy.Writer();
    // The season is not set, so these cases rely on a fresh record starting in season 1.
    p.currentEpisode = c.episode;
    p.currentCommandId = c.commandId;
    // 99 fits no command here, so a pass shows that the indexes are worked out from the command id
    // and not kept.
    p.runtime_command_idx = p.runtime_branch_idx = 99;
    // These marks must survive when a command id is stored. Only id 0 replaces them, with the
    // start of the episode: command 1, index 0, branch 0.
    p.resumeCommandId = 70;
    p.resume_runtime_command_idx = 71;
    p.resume_runtime_branch_idx = 72;
    proxy.PostLoad(configs);
    EXPECT_EQ(Of(proxy), c.expected);
    EXPECT_EQ(proxy.story(), configs->GetConfig<StoryConfig>("Story"));
    EXPECT_EQ(proxy.GameConfigCollection, configs);
  }
}

TEST(PlayerProgressionProxyTest, PostLoadRefusesAPositionTheStoryLacks) {
  struct Case {
    const char* name;
    int32_t season, episode, commandId;
    bool withStory;
    std::string message;
  };
  // Messages are compared character by character, so this text and the one PostLoad throws must
  // change together.
  const std::string prefix = "Last progression is not compatable with new story config.  Lack of ";
  const std::vector<Case> cases = {
      {"id not in the episode", 1, 1, 99, true, prefix + "commandId 99"},
      {"the episode end", 1, 1, -1, true, prefix + "commandId -1"},
      {"no key command after it in its branch", 1, 2, 21, true, prefix + "commandId 21"},
      {"not set, and no key command in the first branch", 1, 2, 0, true,
       prefix + "key command in the first branch of S01E02"},
      {"episode missing", 1, 3, 1, true, prefix + "episode S01E03"},
      {"season missing", 2, 1, 0, true, prefix + "episode S02E01"},
      {"no story configuration", 1, 1, 2, false, prefix + "episode S01E01"},
  };
  const auto configs = Configs();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProgressionProxy proxy;
    auto& p = *proxy.Writer();
    p.currentSeason = c.season;
    p.currentEpisode = c.episode;
    p.currentCommandId = c.commandId;
    p.runtime_command_idx = 8;
    p.runtime_branch_idx = 9;
    try {
      // A null collection must be reported as a missing episode and not be dereferenced.
      proxy.PostLoad(c.withStory ? configs : nullptr);
      ADD_FAILURE() << "no error";
    } catch (const BaseActionException& e) {
      EXPECT_EQ(e.Code(), 0x110003);
      EXPECT_EQ(e.Message(), c.message);
    }
    // 8 and 9 are still there after the throw, so PostLoad may write nothing before it knows that
    // the position can be resolved.
    EXPECT_EQ(Of(proxy), (Position{c.commandId, 8, 9, 0, 0, 0}));
  }
}

TEST(PlayerProgressionProxyTest, SeasonEntriesAreByPosition) {
  struct Case {
    const char* name;
    int32_t season;
    size_t entries;
    bool current;  // CurrentSeasonProgressions is there before Ensure
    size_t entriesAfter;
  };
  // Season n needs n entries, so Ensure fills the list up to that length: season 3 from none gives
  // three. A list that is already long enough, such as two entries in season 1, keeps its length.
  const std::vector<Case> cases = {
      {"season 2 with one entry", 2, 1, false, 2},
      {"season 1 with none", 1, 0, false, 1},
      {"season 3 from none", 3, 0, false, 3},
      {"season 1 with two", 1, 2, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProgressionProxy proxy;
    proxy.Writer()->currentSeason = c.season;
    for (size_t i = 0; i < c.entries; ++i) proxy.Writer()->seasons->push_back(std::make_shared<SeasonProgression>());
    // The first entry is remembered to show that growing the list adds behind it and does not
    // replace stored progress.
    const auto before = c.entries ? proxy.Writer()->seasons->front() : nullptr;
    EXPECT_EQ(proxy.CurrentSeasonProgressions() != nullptr, c.current);
    proxy.EnsureCurrentSeasonProgression();
    EXPECT_EQ(proxy.Writer()->seasons->size(), c.entriesAfter);
    ASSERT_NE(proxy.CurrentSeasonProgressions(), nullptr);
    EXPECT_EQ(proxy.CurrentSeasonProgressions(), (*proxy.Writer()->seasons)[static_cast<size_t>(c.season) - 1]);
    if (before) EXPECT_EQ(proxy.Writer()->seasons->front(), before);
  }
}

TEST(PlayerProgressionProxyTest, EnsureFillsANullEntryAndAMissingList) {
  PlayerProgressionProxy proxy;
  proxy.Writer()->seasons.reset();
  EXPECT_EQ(proxy.CurrentSeasonProgressions(), nullptr);
  proxy.EnsureCurrentSeasonProgression();
  ASSERT_NE(proxy.CurrentSeasonProgressions(), nullptr);

  (*proxy.Writer()->seasons)[0] = nullptr;  // a reply's null element
  proxy.EnsureCurrentSeasonProgression();
  EXPECT_NE(proxy.CurrentSeasonProgressions(), nullptr);
  // The null element is filled in its own place; adding a new entry behind it would make the size
  // 2.
  EXPECT_EQ(proxy.Writer()->seasons->size(), 1u);
}

TEST(PlayerProgressionProxyTest, WithoutRecordPostLoadKeepsTheStoryAndAnswersDefaults) {
  const auto configs = Configs();
  PlayerProgressionProxy proxy;
  proxy.AssignGameData(nullptr);
  // Without a record there is no position to check, so nothing is refused, but the story must
  // still be stored for the lookups below.
  EXPECT_NO_THROW(proxy.PostLoad(configs));
  EXPECT_NE(proxy.story(), nullptr);
  EXPECT_EQ(proxy.currentSeason(), 1);
  EXPECT_EQ(proxy.currentEpisode(), 1);
  // The episode lookup uses the same defaults as the getters, season 1 and episode 1.
  EXPECT_EQ(proxy.GetCurrentEpisodeConfig(), proxy.story()->GetEpisode(1, 1));
  EXPECT_EQ(proxy.CurrentSeasonProgressions(), nullptr);
  // Queries can answer with defaults, but Ensure needs a record to write into.
  EXPECT_THROW(proxy.EnsureCurrentSeasonProgression(), std::logic_error);
}
