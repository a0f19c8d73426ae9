// Story navigation over small episodes and seasons built in code.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/config/CommandConfig.h"
#include "game/config/EpisodeConfig.h"
#include "game/config/MiniGameConfig.h"
#include "game/config/StoryConfig.h"
#include "game/serializabledata/DetailEpisodeConfig.h"

using namespace LnF::Game::Config;
using LnF::Game::SerializableData::DetailCommandConfig;
using LnF::Game::SerializableData::DetailEpisodeConfig;

namespace {

// One command of a built episode; its place in the list is the index that branch starts and
// expected answers refer to.
struct Entry {
  int32_t id;
  CommandType type;
};

// Builds the lists in the order given. Each branch start is a pair of command id and list index,
// stored without a check that they agree, so a caller that inserts an entry must shift the later
// indexes by hand.
std::shared_ptr<EpisodeConfig> MakeEpisode(const std::vector<Entry>& entries,
                                           const std::vector<std::pair<int32_t, int32_t>>& branchStarts) {
  auto ep = std::make_shared<EpisodeConfig>();
  // A new EpisodeConfig already has its two lists, so the loops can append at once and empty
  // arguments leave lists that are present but empty.
  for (const auto& e : entries) {
    auto c = std::make_shared<CommandConfig>();
    c->commandId = e.id;
    c->commandType = e.type;
    ep->commands->push_back(c);
  }
  for (const auto& [id, index] : branchStarts) {
    auto b = std::make_shared<BranchConfig>();
    b->startCommandId = id;
    b->startCommandIndex = index;
    ep->branches->push_back(b);
  }
  return ep;
}

// Stage commands are those a key search walks past; LINE and PICK are the ones it stops at.
constexpr auto STAGE = CommandType::LOCATION;
constexpr auto LINE = CommandType::DIALOGUE;
constexpr auto PICK = CommandType::CHOICE;
// Shared by both closing entries, which differ in id: 0 ends a branch, -1 ends the episode.
constexpr auto PSEUDO = CommandType::COMMAND;

// [A, B(line), 0, C(choice), 0, D, E(line), -1]; branches start at A, C and D.
std::shared_ptr<EpisodeConfig> ForkedEpisode() {
  // By index, branch 0 holds 0 to 2, branch 1 holds 3 and 4, and branch 2 holds 5 to 7. The key
  // commands sit at 1, 3 and 6, and the closing entries at 2, 4 and 7.
  return MakeEpisode({{11, STAGE}, {12, LINE}, {0, PSEUDO}, {13, PICK}, {0, PSEUDO}, {14, STAGE},
                      {15, LINE}, {-1, PSEUDO}},
                     {{11, 0}, {13, 3}, {14, 5}});
}

// Answers are all int32_t so that one table can hold index lookups and yes-or-no questions; the
// latter are cast to 1 or 0.
struct Query {
  const char* name;
  std::function<int32_t(const EpisodeConfig&)> run;
  int32_t expected;
};

void RunQueries(const EpisodeConfig& ep, const std::vector<Query>& queries) {
  // EXPECT lets the remaining queries run after a mismatch, and the name tells which one failed.
  for (const auto& q : queries) EXPECT_EQ(q.run(ep), q.expected) << q.name;
}

int32_t BranchOf(const EpisodeConfig& ep, int32_t id) {
  // No query expects 99, so a lookup that leaves the out parameter unwritten shows up, even for an
  // unknown id, where -1 is expected.
  int32_t branch = 99;
  ep.FindCommandIndexFromCommandId(id, branch);
  return branch;
}

}  // namespace

// Key searches go forward and resume searches go backward, and both stop at a closing entry. From
// index 5 the key search passes stage command 14 and answers 6; from 2 it meets the branch end and
// answers -1. Resuming before index 6 steps back over the stage command at 5 and halts behind the
// closing entry at 4, so it answers 5; at index 3 the entry before is already a closing one, so 3
// stays.
TEST(NavigationTest, QueriesOverAForkedEpisode) {
  auto ep = ForkedEpisode();
  // Id 0 occurs at indexes 2 and 4, and the lookup by id gives the first, hence branch 0. Asking
  // by index 4 gives branch 1, so code that means a particular branch end has to go by index.
  RunQueries(*ep, {
      {"index of E", [](auto& e) { return e.FindCommandIndexFromCommandId(15); }, 6},
      {"branch of E", [](auto& e) { return BranchOf(e, 15); }, 2},
      {"branch end id found first", [](auto& e) { return e.FindCommandIndexFromCommandId(0); }, 2},
      {"branch end belongs to the branch it closes", [](auto& e) { return BranchOf(e, 0); }, 0},
      {"episode end in the last branch", [](auto& e) { return BranchOf(e, -1); }, 2},
      {"choice starts its branch", [](auto& e) { return BranchOf(e, 13); }, 1},
      {"unknown id", [](auto& e) { return e.FindCommandIndexFromCommandId(77); }, -1},
      {"unknown id has no branch", [](auto& e) { return BranchOf(e, 77); }, -1},
      {"key from the start", [](auto& e) { return e.GetKeyCommandIndex(0); }, 1},
      {"key after stage commands", [](auto& e) { return e.GetKeyCommandIndex(5); }, 6},
      {"key at a choice", [](auto& e) { return e.GetKeyCommandIndex(3); }, 3},
      {"pseudo comes first", [](auto& e) { return e.GetKeyCommandIndex(2); }, -1},
      {"negative start", [](auto& e) { return e.GetKeyCommandIndex(-1); }, -1},
      {"past the end", [](auto& e) { return e.GetKeyCommandIndex(8); }, -1},
      {"first key", [](auto& e) { return e.GetFirstKeyCommandIndex(); }, 1},
      {"resume before E", [](auto& e) { return e.GetResumeCommandIndex(6); }, 5},
      {"resume before B", [](auto& e) { return e.GetResumeCommandIndex(1); }, 0},
      {"resume right after a pseudo", [](auto& e) { return e.GetResumeCommandIndex(3); }, 3},
      {"resume at 0", [](auto& e) { return e.GetResumeCommandIndex(0); }, 0},
      {"branch of index 4", [](auto& e) { return e.FindBranchIndexFromCommandIndex(4); }, 1},
      {"branch of index 2", [](auto& e) { return e.FindBranchIndexFromCommandIndex(2); }, 0},
      {"branch of the episode end", [](auto& e) { return e.FindBranchIndexFromCommandIndex(7); }, 2},
      {"branch past the end", [](auto& e) { return e.FindBranchIndexFromCommandIndex(8); }, -1},
      {"branch of a negative index", [](auto& e) { return e.FindBranchIndexFromCommandIndex(-1); }, -1},
      {"branch by start id", [](auto& e) { return e.FindBranchIndexFromBranchStartCommandId(14); }, 2},
      {"no branch starts there", [](auto& e) { return e.FindBranchIndexFromBranchStartCommandId(12); }, -1},
      {"first branch", [](auto& e) { return e.FindFirstBranchIndex(); }, 0},
      {"branch fork at 2", [](auto& e) { return int32_t(e.IsBranchFork(2)); }, 1},
      {"no branch fork at 7", [](auto& e) { return int32_t(e.IsBranchFork(7)); }, 0},
      {"episode end at 7", [](auto& e) { return int32_t(e.IsEpisodeEnd(7)); }, 1},
      {"no episode end past the list", [](auto& e) { return int32_t(e.IsEpisodeEnd(8)); }, 0},
  });
}

// Each layout breaks one assumption of the searches, and the answer wanted is -1 or null, not a
// crash. Keep these cases when changing a loop bound or a null check in the episode code.
TEST(NavigationTest, BrokenLayoutsAnswerNotFoundInsteadOfReadingPastTheList) {
  // No key command at all; no closing pseudo command; a missing entry; no entries.
  auto noKey = MakeEpisode({{1, STAGE}, {-1, PSEUDO}}, {{1, 0}});
  // With no closing entry only the list's length can stop the search: from 0 it passes both stage
  // commands and answers -1.
  auto open = MakeEpisode({{1, STAGE}, {2, STAGE}}, {{1, 0}});
  // The first entry is emptied after building, so the branch still names id 1 at index 0 while no
  // command is there.
  auto holed = MakeEpisode({{1, STAGE}, {2, LINE}, {-1, PSEUDO}}, {{1, 0}});
  (*holed->commands)[0] = nullptr;
  auto empty = MakeEpisode({}, {});
  auto noLists = std::make_shared<EpisodeConfig>();
  // Takes the lists away altogether, unlike the episode before it, whose lists exist with no
  // elements.
  noLists->commands.reset();
  noLists->branches.reset();

  // The search passes the stage command at 0, meets the episode end at 1 and gives up.
  RunQueries(*noKey, {{"no first key", [](auto& e) { return e.GetFirstKeyCommandIndex(); }, -1}});
  RunQueries(*open, {{"key search ends with the list", [](auto& e) { return e.GetKeyCommandIndex(0); }, -1}});
  // Both searches treat the hole as passable: forward from 0 reaches the line at 1, back from 1
  // reaches 0. The branch lookup answers -1 although the branch records index 0, so that stored
  // index is not enough without its command.
  RunQueries(*holed, {
      {"hole reads as a stage command", [](auto& e) { return e.GetKeyCommandIndex(0); }, 1},
      {"resume over the hole", [](auto& e) { return e.GetResumeCommandIndex(1); }, 0},
      {"branch starting at a hole", [](auto& e) { return e.FindBranchIndexFromCommandIndex(1); }, -1},
      {"id found after the hole", [](auto& e) { return e.FindCommandIndexFromCommandId(2); }, 1},
  });
  // Absent and empty lists must give the same answers, so callers need not tell them apart.
  for (auto* ep : {empty.get(), noLists.get()}) {
    RunQueries(*ep, {
        {"no first branch", [](auto& e) { return e.FindFirstBranchIndex(); }, -1},
        {"no first key", [](auto& e) { return e.GetFirstKeyCommandIndex(); }, -1},
        {"no command", [](auto& e) { return e.FindCommandIndexFromCommandId(1); }, -1},
        {"no command by index", [](auto& e) { return int32_t(e.GetCommandByIndex(0) != nullptr); }, 0},
        {"no branch by index", [](auto& e) { return int32_t(e.GetBranchByIndex(0) != nullptr); }, 0},
    });
  }
  auto branch = std::make_shared<BranchConfig>();
  // A new branch has no forks, so even index 0 is out of range.
  EXPECT_EQ(branch->GetBranchForkByIndex(0), nullptr);
  EXPECT_EQ(branch->GetBranchForkByIndex(-1), nullptr);
}

// Checks how a command is classed from its kind and its id, which are independent: the kind
// decides key, choice and dialogue, the id decides the two endings.
TEST(NavigationTest, CommandClassesByKindAndId) {
  struct Case {
    int32_t id;
    // A plain number, cast below, so that the table can list kinds without their names.
    int32_t kind;
    bool key, choice, dialogue, branchEnd, end;
  };
  // In each row key is true exactly when choice or dialogue is. The last row combines both
  // sources: id 0 makes it a branch end while kind 1 keeps it a key dialogue.
  const std::vector<Case> cases = {
      {5, 0, false, false, false, false, false},    {5, 1, true, false, true, false, false},
      {5, 2, true, false, true, false, false},      {5, 10, false, false, false, false, false},
      {5, 11, true, true, false, false, false},     {5, 12, true, true, false, false, false},
      {5, 13, true, true, false, false, false},     {5, 14, false, false, false, false, false},
      {5, 100, false, false, false, false, false},  {5, 1000, false, false, false, false, false},
      {0, 0, false, false, false, true, false},     {-1, 0, false, false, false, false, true},
      // Pseudo commands are known by their id only, whatever their kind.
      {0, 1, true, false, true, true, false},
  };
  for (const auto& c : cases) {
    CommandConfig cmd;
    cmd.commandId = c.id;
    cmd.commandType = static_cast<CommandType>(c.kind);
    // Names the row in each failure below, as the checks themselves print only true or false.
    SCOPED_TRACE("id " + std::to_string(c.id) + " kind " + std::to_string(c.kind));
    EXPECT_EQ(cmd.IsKey(), c.key);
    EXPECT_EQ(cmd.IsChoice(), c.choice);
    EXPECT_EQ(cmd.IsDialogue(), c.dialogue);
    EXPECT_EQ(cmd.IsBranchEnd(), c.branchEnd);
    EXPECT_EQ(cmd.IsEnd(), c.end);
    // Derived from the two endings instead of having its own column, so the table cannot
    // contradict itself.
    EXPECT_EQ(cmd.IsPseudoCommand(), c.branchEnd || c.end);

    // The detailed form of the same command must agree with the plain one about having story text.
    DetailCommandConfig detail;
    detail.commandId = c.id;
    detail.commandType = cmd.commandType;
    EXPECT_EQ(detail.HasStoryText(), c.dialogue);
    // An affinity check shows no option texts of its own.
    EXPECT_EQ(detail.HasChoiceText(), c.kind == 11 || c.kind == 12);
    // The plain copy must keep id and kind, since classification rests on these two.
    auto simple = detail.ToSimple();
    EXPECT_EQ(simple->commandId, c.id);
    EXPECT_EQ(simple->commandType, cmd.commandType);
  }
  EXPECT_EQ(CommandConfig::BRANCH_END()->commandId, 0);
  EXPECT_EQ(CommandConfig::EPISODE_END()->commandId, -1);
  EXPECT_EQ(CommandConfig::EPISODE_END()->commandType, CommandType::COMMAND);
  // Compares pointers: each call makes a new command, so changing one returned entry cannot alter
  // another episode's.
  EXPECT_NE(CommandConfig::BRANCH_END(), CommandConfig::BRANCH_END());
}

// Seasons and episodes are numbered from 1, while the lists start at 0: episode 3 of season 1 is
// the third element, and number 0 is out of range on both levels.
TEST(NavigationTest, SeasonsAndEpisodesByNumber) {
  auto titled = [](const char* title) {
    auto e = std::make_shared<EpisodeConfig>();
    e->title = title;
    return e;
  };
  StoryConfig story;
  auto s1 = std::make_shared<SeasonConfig>();
  s1->episodes = {{titled("one"), titled("two"), titled("three")}};
  auto s2 = std::make_shared<SeasonConfig>();
  s2->episodes = {{titled("a"), titled("b"), titled("c"), titled("d")}};
  auto s3 = std::make_shared<SeasonConfig>();
  // Season 3 exists but has no episode list, which is a different case from a season number beyond
  // the end.
  s3->episodes.reset();
  story.seasons = {{s1, s2, s3}};

  // Turns a null episode into "none", so found and missing cases fit one table of texts.
  auto title = [](const std::shared_ptr<EpisodeConfig>& e) { return e ? *e->title : std::string("none"); };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<EpisodeConfig>()> run;
    std::string expected;
  };
  // The next episode is looked up as number plus one within the same season: after 3 of 4 comes
  // "d", after 3 of 3 comes nothing, with no step into season 2. After 0 comes "one", and after -1
  // comes number 0, which does not exist. The INT_MIN rows matter because subtracting 1 from it to
  // get an index would overflow, so the range has to be tested first.
  const std::vector<Case> cases = {
      {"first episode", [&] { return story.GetEpisode(1, 1); }, "one"},
      {"last episode", [&] { return story.GetEpisode(1, 3); }, "three"},
      {"episode 0", [&] { return story.GetEpisode(1, 0); }, "none"},
      {"season 0", [&] { return story.GetEpisode(0, 1); }, "none"},
      {"one past the last episode", [&] { return story.GetEpisode(1, 4); }, "none"},
      {"one past the last season", [&] { return story.GetEpisode(4, 1); }, "none"},
      {"season without a list", [&] { return story.GetEpisode(3, 1); }, "none"},
      {"lowest season number", [&] { return story.GetEpisode(INT_MIN, 1); }, "none"},
      {"lowest episode number", [&] { return story.GetEpisode(1, INT_MIN); }, "none"},
      {"next after 3 of 3", [&] { return story.GetNextEpisode(1, 3); }, "none"},
      {"next after 3 of 4", [&] { return story.GetNextEpisode(2, 3); }, "d"},
      {"next after 1", [&] { return story.GetNextEpisode(1, 1); }, "two"},
      {"next after 0", [&] { return story.GetNextEpisode(1, 0); }, "one"},
      {"next after -1", [&] { return story.GetNextEpisode(1, -1); }, "none"},
      {"next in a missing season", [&] { return story.GetNextEpisode(9, 1); }, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(title(c.run()), c.expected) << c.name;

  // Starts with another episode, so the failed lookup below proves that the out parameter is
  // cleared and does not keep an old value.
  std::shared_ptr<EpisodeConfig> found = titled("stale");
  EXPECT_TRUE(story.TryGetEpisode(2, 4, found));
  EXPECT_EQ(title(found), "d");
  EXPECT_FALSE(story.TryGetEpisode(2, 5, found));
  EXPECT_EQ(found, nullptr);

  // Pointer equality: the season itself is handed out, not a copy.
  EXPECT_EQ(story.GetSeason(2), s2);
  EXPECT_EQ(story.GetSeason(0), nullptr);
  // ASSERT, because the next line dereferences the result.
  ASSERT_TRUE(story.GetEpisodes(2).has_value());
  EXPECT_EQ(story.GetEpisodes(2)->size(), 4u);
  EXPECT_FALSE(story.GetEpisodes(5).has_value());
  // A season without a list answers like the missing season above it, so the caller cannot tell
  // the two apart.
  EXPECT_FALSE(story.GetEpisodes(3).has_value());
}

// Covers lookups by id where entries repeat or are missing. The two containers differ: for detail
// records the last one added wins, for cards the first in the list.
TEST(NavigationTest, DetailRecordsAndCardsById) {
  DetailEpisodeConfig ep;
  auto make = [](int32_t id, const char* name) {
    auto d = std::make_shared<DetailCommandConfig>();
    d->commandId = id;
    d->characterName = name;
    return d;
  };
  ep.AddDetailCommandConfig(make(7, "first"));
  ep.AddDetailCommandConfig(make(8, "other"));
  // Replaces the record added under 7 before, and the null below is ignored, which leaves two
  // entries from four calls.
  ep.AddDetailCommandConfig(make(7, "second"));
  ep.AddDetailCommandConfig(nullptr);
  ASSERT_EQ(ep.commands->size(), 2u);
  // The map's key is the id written as text, not the number.
  EXPECT_EQ(ep.commands->begin()->first, "7");
  EXPECT_EQ(*ep.GetDetailCommandConfig(7)->characterName, "second");
  EXPECT_EQ(ep.GetDetailCommandConfig(9), nullptr);

  MiniGameConfig mini;
  auto card = [](const char* id, int32_t energy) {
    auto c = std::make_shared<MiniGameCard>();
    if (id) c->gameCardId = id;
    c->energy = energy;
    return c;
  };
  // A null card and a card without an id stand ahead of the match, so the search has to pass over
  // both. Of the two owls the first is returned, with energy 10 and not 20.
  mini.miniGameCards = {{nullptr, card(nullptr, 1), card("owl", 10), card("owl", 20), card("Moth", 5)}};
  std::shared_ptr<MiniGameCard> found;
  EXPECT_TRUE(mini.TryGetMiniGameCard("owl", found));
  EXPECT_EQ(found->energy, 10);
  // Ids are compared with case, so "moth" does not find "Moth", and the earlier result is cleared.
  EXPECT_FALSE(mini.TryGetMiniGameCard("moth", found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(mini.TryGetMiniGameCard("", found));
}
