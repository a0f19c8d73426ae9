#pragma once
// A small season built in code for the story handlers, with every case the
// sample season lacks: an item-collection command, two forks crossed in one
// step, a fork crossed after an episode's last key command, a tutorial episode.
//
// Episode 1 (cost 10), branches B0 at 0, B1 at 5, B2 at 7, B3 at 9, B4 at 11:
//   0 [11 LOCATION] 1 [12 DIALOGUE] 2 [13 ITEMCOLLECTION] 3 [14 CHOICE] 4 [0]
//       B0 forks: 0 -> B1 +3 "ss_a" least 5;  1 -> B2 +1
//   5 [15 LOCATION] 6 [0]          B1 forks: 0 -> B3 +2;  1 -> B3 +4 "ss_b"
//   7 [16 DIALOGUE] 8 [0]          B2 forks: 0 -> B3;  1 -> B3
//   9 [17 DIALOGUE] 10 [0]         B3 forks: 0 -> B4 +7 "ss_c"
//  11 [18 LOCATION] 12 [-1]
// Episode 2, a tutorial: 0 [21 LOCATION] 1 [22 DIALOGUE] 2 [23 DIALOGUE] 3 [-1]
// Episode 3, the last:   0 [31 DIALOGUE] 1 [-1]
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ShippedConfig.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/base/OrderedMap.h"
#include "game/config/AlbumConfig.h"
#include "game/config/DetailStoryConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/config/StoryConfig.h"

namespace story_test {

using namespace LnF::Game::Config;

struct ForkPlan {
  int32_t next;
  int32_t gainAP = 0;
  std::optional<std::string> secretSceneId = std::nullopt;
  int32_t leastAp = 0;
};

struct BranchPlan {
  int32_t startIndex;
  std::vector<ForkPlan> forks;
};

inline std::shared_ptr<EpisodeConfig> MakeEpisode(int32_t season, int32_t number, bool tutorial,
                                                  const std::vector<std::pair<int32_t, CommandType>>& commands,
                                                  const std::vector<BranchPlan>& branches) {
  auto episode = std::make_shared<EpisodeConfig>();
  episode->season = season;
  episode->episode = number;
  episode->tutorial = tutorial;
  for (const auto& [id, type] : commands) {
    auto c = std::make_shared<CommandConfig>();
    c->commandId = id;
    c->commandType = type;
    episode->commands->push_back(c);
  }
  for (const auto& plan : branches) {
    auto b = std::make_shared<BranchConfig>();
    b->startCommandIndex = plan.startIndex;
    b->startCommandId = (*episode->commands)[plan.startIndex]->commandId;
    for (const auto& f : plan.forks) {
      auto fork = std::make_shared<BranchFork>();
      fork->nextBranchIndex = f.next;
      fork->gainAP = f.gainAP;
      fork->secretSceneId = f.secretSceneId;
      fork->leastAp = f.leastAp;
      b->branchForks->push_back(fork);
    }
    episode->branches->push_back(b);
  }
  return episode;
}

inline std::shared_ptr<StoryConfig> FixtureStory() {
  using enum CommandType;
  auto season = std::make_shared<SeasonConfig>();
  season->season = 1;
  season->episodes->push_back(MakeEpisode(
      1, 1, false,
      {{11, LOCATION}, {12, DIALOGUE}, {13, ITEMCOLLECTION}, {14, CHOICE}, {0, COMMAND}, {15, LOCATION}, {0, COMMAND},
       {16, DIALOGUE}, {0, COMMAND}, {17, DIALOGUE}, {0, COMMAND}, {18, LOCATION}, {-1, COMMAND}},
      {{0, {{1, 3, "ss_a", 5}, {2, 1}}},
       {5, {{3, 2}, {3, 4, "ss_b", 0}}},
       {7, {{3}, {3}}},
       {9, {{4, 7, "ss_c", 0}}},
       {11, {}}}));
  season->episodes->push_back(
      MakeEpisode(1, 2, true, {{21, LOCATION}, {22, DIALOGUE}, {23, DIALOGUE}, {-1, COMMAND}}, {{0, {}}}));
  season->episodes->push_back(MakeEpisode(1, 3, false, {{31, DIALOGUE}, {-1, COMMAND}}, {{0, {}}}));
  auto story = std::make_shared<StoryConfig>();
  story->seasons->push_back(season);
  return story;
}

inline std::shared_ptr<SecretScene> Scene(const std::string& id, int32_t unlockType, int32_t unlockParam) {
  auto scene = std::make_shared<SecretScene>();
  scene->secretSceneId = id;
  scene->unlockType = unlockType;
  scene->unlockParam = unlockParam;
  return scene;
}

// Item collection 7 of command 13 gives two pieces of item 1001.
inline std::shared_ptr<DetailStoryConfig> FixtureDetails() {
  auto details = std::make_shared<DetailStoryConfig>();
  auto season = std::make_shared<DetailStoryConfig::DetailSeasonConfig>();
  season->season = 1;
  auto episode = std::make_shared<DetailStoryConfig::DetailEpisodeConfig>();
  auto command = std::make_shared<LnF::Game::SerializableData::DetailCommandConfig>();
  command->commandId = 13;
  command->commandType = CommandType::ITEMCOLLECTION;
  command->itemCollectionId = 7;
  command->itemId = 1001;
  command->itemAmount = 2;
  episode->AddDetailCommandConfig(command);
  season->episodes->push_back(episode);
  details->seasons->push_back(season);
  return details;
}

struct FixtureOptions {
  // The "DetailStory" configuration without any episode.
  bool emptyDetails = false;
};

// A new player here has 30 basic and 5 bonus energy and stands at command 12.
inline std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> FixtureConfigs(FixtureOptions options = {}) {
  shipped::Prepare();
  auto player = std::make_shared<PlayerConfig>();
  player->maxDailyEnergy = 30;
  player->startEnergy = 5;
  player->dialogueCost = 10;
  auto album = std::make_shared<AlbumConfig>();
  album->secretScenes->push_back(Scene("ss_a", 1, 0));
  album->secretScenes->push_back(Scene("inv_2", 0, 2));
  album->secretScenes->push_back(Scene("inv_5", 0, 5));
  album->secretScenes->push_back(Scene("inv_1", 0, 1));
  Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<Kestrix::BaseGame::GameConfigBase>> configs;
  configs.Set("Player", player);
  configs.Set("Story", FixtureStory());
  configs.Set("Album", album);
  configs.Set("DetailStory", options.emptyDetails ? std::make_shared<DetailStoryConfig>() : FixtureDetails());
  auto collection = std::make_shared<Kestrix::BaseGame::GameConfigCollection>();
  collection->LoadFromConfigDictionary(configs, false);
  return collection;
}

}  // namespace story_test
