// Every shipped story configuration keeps the episode layout the rules rely
// on. The client's next-key-command walk jumps at a choice, the progression
// handler at the branch end after it; they agree only when each choice is
// directly followed by its branch end, every fork position a step can take
// exists, and an affinity check asks for the points its fork asks for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/config/AlbumConfig.h"
#include "game/config/DetailStoryConfig.h"
#include "game/config/StoryConfig.h"
#include "game/config/StoryLocsConfig.h"
#include "ShippedConfig.h"

using namespace LnF::Game::Config;
using LnF::Game::SerializableData::DetailCommandConfig;
using LnF::Game::SerializableData::DetailEpisodeConfig;

namespace {

// Names a command by its index, not its id, since pseudo commands share their ids within an
// episode.
std::string Where(int s, int e, int i) {
  return "S" + std::to_string(s) + "E" + std::to_string(e) + " command index " + std::to_string(i);
}

// A text counts as present when it has one non-empty translation per language, so a single missing
// language fails the key. The caller must have checked that the languages exist, because their
// size is read without a test.
bool HasText(const StoryLocsConfig& locs, const std::string& key) {
  const auto* loc = locs.localizes ? locs.localizes->Find(key) : nullptr;
  if (!loc || !*loc || !(*loc)->trans || (*loc)->trans->size() != locs.languages->size()) return false;
  for (const auto& t : *(*loc)->trans)
    if (!t || t->empty()) return false;
  return true;
}

// Checks run from the command list to the branches, then the forks, then the detail records and
// texts, each part relying on the one before. A failed ASSERT leaves this function alone, so the
// caller still goes on to the next episode.
void CheckEpisode(int s, int e, const EpisodeConfig& ep, const DetailEpisodeConfig* detail,
                  const StoryLocsConfig& locs, const AlbumConfig& album) {
  SCOPED_TRACE("S" + std::to_string(s) + "E" + std::to_string(e));
  EXPECT_EQ(ep.season, s);
  EXPECT_EQ(ep.episode, e);
  const int n = ep.CommandCount();
  ASSERT_GT(n, 0);
  ASSERT_NE(detail, nullptr) << "no detail episode";
  // The loops below use the commands without a null test and depend on this one.
  for (int i = 0; i < n; ++i) ASSERT_NE(ep.GetCommandByIndex(i), nullptr) << Where(s, e, i);

  // Pseudo commands: one closes each branch, the episode end closes the last
  // and only the last; no branch is empty.
  EXPECT_TRUE(ep.IsEpisodeEnd(n - 1)) << "the episode does not end with the episode end";
  // Collects the indexes where a run of commands begins: 0 and the place behind each pseudo
  // command but the last. In the fixture's episode 1 the pseudo commands at 4, 6, 8, 10 and 12
  // give 0, 5, 7, 9 and 11, which makes five branches.
  std::set<int> starts = {0};
  for (int i = 0; i < n; ++i) {
    auto c = ep.GetCommandByIndex(i);
    if (!c->IsPseudoCommand()) continue;
    EXPECT_FALSE(c->IsEnd() && i != n - 1) << Where(s, e, i) << ": episode end before the last command";
    // The test for index 0 must come first, as there is no command before it to look at.
    EXPECT_FALSE(i == 0 || ep.GetCommandByIndex(i - 1)->IsPseudoCommand()) << Where(s, e, i) << ": empty branch";
    if (i + 1 < n) starts.insert(i + 1);
  }
  ASSERT_EQ(ep.BranchCount(), static_cast<int>(starts.size())) << "one branch per run of commands";
  std::set<int> startIds;
  for (int b = 0; b < ep.BranchCount(); ++b) {
    auto branch = ep.GetBranchByIndex(b);
    ASSERT_NE(branch, nullptr);
    EXPECT_TRUE(starts.count(branch->startCommandIndex)) << "branch " << b << " starts mid-branch";
    auto first = ep.GetCommandByIndex(branch->startCommandIndex);
    ASSERT_NE(first, nullptr) << "branch " << b;
    EXPECT_EQ(branch->startCommandId, first->commandId) << "branch " << b;
    // Distinct start ids, together with the equal counts and the membership test above, mean that
    // no two branches share a run and no run is left without a branch.
    EXPECT_TRUE(startIds.insert(branch->startCommandId).second) << "branch " << b << " start id repeats";
  }

  // Forks: a branch that forks has forks, every fork names a branch, every
  // branch holds a key command (a step crosses one fork), and a choice has a
  // fork for each of its options.
  for (int b = 0; b < ep.BranchCount(); ++b) {
    auto branch = ep.GetBranchByIndex(b);
    // Walks to the pseudo command that closes the branch and notes on the way whether a key
    // command was passed. The fixture's branch 1, a location and nothing else, would fail this.
    int j = branch->startCommandIndex;
    bool key = false;
    while (j < n && !ep.GetCommandByIndex(j)->IsPseudoCommand()) key |= ep.GetCommandByIndex(j++)->IsKey();
    EXPECT_TRUE(key) << "branch " << b << " holds no key command";
    const int forks = branch->branchForks ? static_cast<int>(branch->branchForks->size()) : 0;
    if (ep.IsBranchFork(j)) {
      EXPECT_GT(forks, 0) << "branch " << b << " forks without forks";
    }
    for (int f = 0; f < forks; ++f) {
      auto fork = branch->GetBranchForkByIndex(f);
      ASSERT_NE(fork, nullptr) << "branch " << b << " fork " << f;
      EXPECT_TRUE(fork->nextBranchIndex >= 0 && fork->nextBranchIndex < ep.BranchCount())
          << "branch " << b << " fork " << f << " leads to " << fork->nextBranchIndex;
      // An empty id means the same as none: the fork opens no scene.
      if (fork->secretSceneId && !fork->secretSceneId->empty()) {
        bool inAlbum = false;
        // The unlock type has to match as well, so a scene meant for invitations cannot be named
        // by a fork.
        for (const auto& scene : *album.secretScenes)
          inAlbum |= scene && scene->secretSceneId == fork->secretSceneId && scene->unlockType == 1;
        EXPECT_TRUE(inAlbum) << *fork->secretSceneId << " is not a story secret scene of the album";
      }
    }
  }

  // Gathers ids as text because the detail records are keyed by text. The last loop uses the set
  // to find records that belong to no command. Pseudo commands are left out, so a record for id 0
  // would be reported.
  std::set<std::string> listed;
  for (int i = 0; i < n; ++i) {
    auto c = ep.GetCommandByIndex(i);
    if (c->IsPseudoCommand()) continue;
    listed.insert(std::to_string(c->commandId));
    auto d = detail->GetDetailCommandConfig(c->commandId);
    ASSERT_NE(d, nullptr) << Where(s, e, i) << ": no detail record";
    EXPECT_EQ(d->commandType, c->commandType) << Where(s, e, i);
    // The shared ending of the text keys: command 22 of season 1, episode 2 gives "S1E2.22", and
    // its line is looked up as "DIALOGUE.S1E2.22".
    const std::string tail = "S" + std::to_string(s) + "E" + std::to_string(e) + "." + std::to_string(c->commandId);
    if (d->HasStoryText()) {
      EXPECT_TRUE(HasText(locs, "DIALOGUE." + tail)) << Where(s, e, i) << ": no line text";
    }
    if (!c->IsChoice()) continue;

    EXPECT_TRUE(ep.IsBranchFork(i + 1)) << Where(s, e, i) << ": a choice not followed by its branch end";
    const int options = d->targetNodes ? static_cast<int>(d->targetNodes->size()) : 0;
    // The lookup is made for the branch index it writes into b; the command index it returns is
    // already known as i.
    int b = -1;
    ep.FindCommandIndexFromCommandId(c->commandId, b);
    auto branch = ep.GetBranchByIndex(b);
    ASSERT_NE(branch, nullptr) << Where(s, e, i);
    const int forks = branch->branchForks ? static_cast<int>(branch->branchForks->size()) : 0;
    EXPECT_GE(options, 1) << Where(s, e, i);
    // Spare forks are allowed, but an option beyond the last fork would make the player's step
    // fail.
    EXPECT_GE(forks, options) << Where(s, e, i) << ": an option without a fork";
    if (d->HasChoiceText()) {
      // Option texts count from 1 while forks count from 0, so "CHOICE_1" belongs to fork 0.
      for (int k = 1; k <= options; ++k)
        EXPECT_TRUE(HasText(locs, "CHOICE_" + std::to_string(k) + "." + tail)) << Where(s, e, i) << " option " << k;
    }
    if (c->commandType == CommandType::AFFINITYCHECK) {
      EXPECT_EQ(options, 2) << Where(s, e, i) << ": secret scene and main story";
      // Fork 0 has to be the secret scene. The points and the scene name are held twice, in the
      // detail record and in the fork, and both copies must agree.
      auto secret = branch->GetBranchForkByIndex(0);
      ASSERT_NE(secret, nullptr);
      EXPECT_EQ(d->requiredScore, secret->leastAp) << Where(s, e, i);
      EXPECT_TRUE(d->secretSceneName && !d->secretSceneName->empty()) << Where(s, e, i);
      EXPECT_EQ(d->secretSceneName, secret->secretSceneId) << Where(s, e, i);
    }
  }
  for (const auto& [id, record] : *detail->commands)
    EXPECT_TRUE(listed.count(id)) << "detail record " << id << " is no command of the episode";
}

}  // namespace

// Seasons and episodes are looked up from 1, so both loops run up to and including the size.
TEST(StoryContentTest, ShippedSeasonsKeepTheEpisodeLayout) {
  shipped::Prepare();
  const auto documents = shipped::Documents();
  ASSERT_FALSE(documents.empty());
  for (const auto& path : documents) {
    SCOPED_TRACE(path.filename().string());
    auto collection = shipped::Load(path);
    auto story = collection->GetConfig<StoryConfig>("Story");
    auto details = collection->GetConfig<DetailStoryConfig>("DetailStory");
    auto locs = collection->GetConfig<StoryLocsConfig>("StoryLocs");
    auto album = collection->GetConfig<AlbumConfig>("Album");
    // These two assertions guard what follows: the language loop, HasText and the album search
    // read through the pointers without testing them again.
    ASSERT_TRUE(story && details && locs && album);
    ASSERT_TRUE(locs->languages && locs->localizes && album->secretScenes);
    bool english = false;
    for (const auto& l : *locs->languages) english |= l == std::string("en");
    EXPECT_TRUE(english) << "no English texts";
    ASSERT_TRUE(story->seasons && !story->seasons->empty());
    for (int s = 1; s <= static_cast<int>(story->seasons->size()); ++s) {
      auto episodes = story->GetEpisodes(s);
      ASSERT_TRUE(episodes && !episodes->empty()) << "season " << s;
      for (int e = 1; e <= static_cast<int>(episodes->size()); ++e) {
        auto ep = story->GetEpisode(s, e);
        ASSERT_NE(ep, nullptr);
        // The temporary pointer from GetEpisode lives until the call returns, so passing the raw
        // pointer is fine. A missing detail episode arrives as null and is reported inside.
        CheckEpisode(s, e, *ep, details->GetEpisode(s, e).get(), *locs, *album);
      }
    }
  }
}
