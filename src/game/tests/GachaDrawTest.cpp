// The server's gacha draw over the "Bonus" table, with the session generator:
// picks are checked against the C library's rand_r (the generator's
// reference) and the generator's known first numbers; the draw's grant,
// counter and refusals on the player data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/actions/OpenGacha.h"
#include "game/config/BonusConfig.h"
#include "game/replayactionhandlers/OpenGachaHandler.h"

using namespace story_test;
using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::GLibcRandR;
using LnF::Actions::OpenGacha;
using LnF::Game::Config::BonusConfig;
using LnF::Game::Config::BonusGroup;
using LnF::Game::Config::BonusItem;
using LnF::ReplayActionHandlers::OpenGachaHandler;

namespace {

struct ItemSpec {
  int32_t id, amount, weight;
};
struct GroupSpec {
  int32_t weight;
  std::vector<ItemSpec> items;
};

std::shared_ptr<BonusConfig> Table(const std::vector<GroupSpec>& groups) {
  auto table = std::make_shared<BonusConfig>();
  int32_t groupId = 0;
  for (const GroupSpec& g : groups) {
    auto group = std::make_shared<BonusGroup>();
    group->groupId = ++groupId;
    group->weight = g.weight;
    for (const ItemSpec& i : g.items) {
      auto item = std::make_shared<BonusItem>();
      item->itemId = i.id;
      item->itemAmount = i.amount;
      item->weight = i.weight;
      item->groupId = groupId;
      group->bonusItems->push_back(item);
    }
    table->groups->push_back(group);
  }
  return table;
}

// The pick of the reference: one rand_r per step, remainder by the total
// weight, the first entry whose span holds it.
int OraclePick(unsigned& state, const std::vector<int32_t>& weights) {
  int total = 0;
  for (int32_t w : weights) total += w > 0 ? w : 0;
  int r = rand_r(&state) % total;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    if (r < weights[i]) return static_cast<int>(i);
    r -= weights[i];
  }
  return -1;
}

int OracleItem(unsigned seed, const std::vector<GroupSpec>& groups) {
  std::vector<int32_t> groupWeights;
  for (const auto& g : groups) groupWeights.push_back(g.weight);
  const GroupSpec& group = groups[OraclePick(seed, groupWeights)];
  std::vector<int32_t> itemWeights;
  for (const auto& i : group.items) itemWeights.push_back(i.weight);
  return group.items[OraclePick(seed, itemWeights)].id;
}

// The sample season's table: energy (group 1, 70) and collectibles (group 2, 30).
const std::vector<GroupSpec> kSample = {{70, {{0, 20, 60}, {2, 30, 40}}}, {30, {{1001, 1, 50}, {1002, 1, 50}}}};

TEST(GachaDrawTest, FollowsTheReferenceGenerator) {
  const std::vector<std::vector<GroupSpec>> tables = {
      kSample,
      // Entries without a positive weight are never drawn and take no span.
      {{0, {{7, 1, 5}}}, {5, {{8, 1, 0}, {9, 1, 3}, {10, 1, -2}, {11, 1, 4}}}, {-1, {{12, 1, 1}}}},
      // Odd totals, so that the remainder matters.
      {{3, {{21, 1, 7}, {22, 1, 11}}}, {4, {{23, 1, 13}}}, {9, {{24, 1, 1}, {25, 1, 1}, {26, 1, 1}}}},
  };
  for (size_t t = 0; t < tables.size(); ++t) {
    auto table = Table(tables[t]);
    for (unsigned seed = 1; seed <= 200; ++seed) {
      GLibcRandR random(seed);
      EXPECT_EQ(OpenGachaHandler::Draw(random, *table)->itemId, OracleItem(seed, tables[t]))
          << "table " << t << " seed " << seed;
    }
  }
}

TEST(GachaDrawTest, KnownFirstNumbers) {
  // Seed 1 draws 476707713 (13 of 100: group 1) then 1186278907 (7 of 100: item 0).
  GLibcRandR one(1);
  auto won = OpenGachaHandler::Draw(one, *Table(kSample));
  EXPECT_EQ(won->itemId, 0);
  EXPECT_EQ(won->itemAmount, 20);
  EXPECT_EQ(one.GetState(), [] {
    GLibcRandR two(1);
    two.Next();
    two.Next();
    return two.GetState();
  }());
  // Seed 12345 draws 1036784229 first: 29 of 100, inside the first group's 30.
  GLibcRandR other(12345);
  EXPECT_EQ(OpenGachaHandler::Draw(other, *Table({{30, {{5, 1, 1}}}, {70, {{6, 1, 1}}}}))->itemId, 5);
}

TEST(GachaDrawTest, TablesWithoutADraw) {
  struct Case {
    const char* name;
    std::vector<GroupSpec> groups;
    int32_t code;
  } cases[] = {
      {"no group", {}, 0x17000C},
      {"no group weight", {{0, {{1, 1, 1}}}, {-4, {{2, 1, 1}}}}, 0x17000C},
      {"drawn group without items", {{1, {}}}, 0x17000E},
      {"drawn group without item weights", {{1, {{1, 1, 0}}}}, 0x17000E},
  };
  for (const auto& c : cases) {
    GLibcRandR random(3);
    try {
      OpenGachaHandler::Draw(random, *Table(c.groups));
      ADD_FAILURE() << c.name << ": drawn";
    } catch (const BaseActionException& e) {
      EXPECT_EQ(e.Code(), c.code) << c.name;
    }
  }
}

class OpenGachaTest : public ::testing::Test {
 protected:
  OpenGachaTest() : w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json")) { w.TakeWaves(); }

  // The first seed whose reference draw over the sample table is the item.
  static unsigned SeedFor(int itemId) {
    for (unsigned seed = 1;; ++seed)
      if (OracleItem(seed, kSample) == itemId) return seed;
  }

  std::shared_ptr<LnF::ResponseDTOs::OpenGachaDTO> Open(OpenGacha::GachaType type, unsigned seed) {
    OpenGacha action;
    action.type = type;
    Kestrix::BaseGame::HandlerContext context("p-1", w.world, 1709600000, std::make_shared<GLibcRandR>(seed), w.wake);
    return OpenGachaHandler::Handle(context, action);
  }

  int32_t Refusal(OpenGacha::GachaType type, unsigned seed) {
    try {
      Open(type, seed);
    } catch (const BaseActionException& e) {
      return e.Code();
    }
    return 0;
  }

  StoryWorld w;
};

TEST_F(OpenGachaTest, ARewardItemGoesThroughItsHandler) {
  w.ItemProxy().Writer()->gachaTimes = 2;
  w.Save().currentBonusEnergy = 5;
  auto won = Open(OpenGacha::GachaType::UseItem, SeedFor(0));
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->ItemId, 0);
  EXPECT_EQ(won->Amount, 20);
  EXPECT_EQ(w.Save().currentBonusEnergy, 25);
  EXPECT_EQ(w.ItemProxy().gachaTimes(), 1);
  EXPECT_EQ(w.Saves(), 1);
}

TEST_F(OpenGachaTest, ACollectibleBecomesAPiece) {
  w.ItemProxy().Writer()->referGachaTimes = 1;
  auto won = Open(OpenGacha::GachaType::Refer, SeedFor(1002));
  EXPECT_EQ(won->ItemId, 1002);
  EXPECT_EQ(w.ItemProxy().getItemAmount(1002), 1);
  EXPECT_EQ(*w.ItemProxy().Writer()->unlockedItems, std::vector<int32_t>{1002});
  EXPECT_EQ(w.ItemProxy().Writer()->referGachaTimes, 0);
}

TEST_F(OpenGachaTest, RefusalsChangeNothing) {
  w.ItemProxy().Writer()->gachaTimes = 1;
  const std::string before = w.Serialized();
  EXPECT_EQ(Refusal(OpenGacha::GachaType::Refer, 1), 0x17000D);  // no refer draw left
  EXPECT_EQ(Refusal(static_cast<OpenGacha::GachaType>(7), 1), 0x17000F);
  // A drawn id that is neither a reward nor a configured collectible.
  w.configs->GetConfig<BonusConfig>("Bonus")->groups = Table({{1, {{555, 1, 1}}}})->groups;
  EXPECT_EQ(Refusal(OpenGacha::GachaType::UseItem, 1), 0x17000E);
  EXPECT_EQ(w.Serialized(), before);
  EXPECT_EQ(w.Saves(), 0);
}

}  // namespace
