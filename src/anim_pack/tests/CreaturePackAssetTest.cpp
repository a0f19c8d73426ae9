/*
 * Tests how a pack asset decodes its bytes, reads its meta JSON and behaves when its object is
 * copied, and how region JSON is parsed. Most cases share a small hand-built pack and one meta
 * text, set on an asset of an object named "Hero", whose name the expected log lines contain.
 * Messages are checked through a LogCapture created before the call that should log.
 */
#include <gtest/gtest.h>

#include "anim_pack/assets/CreaturePackAsset.h"
#include "anim_pack/player/CreaturePackPlayer.h"
#include "anim_pack/tests/PackWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tests/TestSupport.h"

namespace {

using namespace animpack_test;
using engine::LogLevel;

// Two regions: points 3..5 at index positions 0..2, points 0..2 at positions 3..5.
PackWriter TwoMeshes() {
  // Twelve floats are six points, two per triangle corner set of three. The index list names the
  // higher points first, so index order and point order differ and a mix-up of the two shows in
  // the results.
  PackWriter w;
  w.points = std::vector<float>(12, 0);
  w.uvs = w.points;
  w.indices = {3, 4, 5, 0, 1, 2};
  w.clips = {{"idle", {{F(0), MovedPoints(w, 0)}}}};
  return w;
}

// Start and end here are positions in the index list, not point numbers: "Body" at 3..5 covers the
// points 0, 1, 2.
const char* kMeta = R"({
  "AnchorPoints": {"anchors": [{"name": "idle", "point": [1.5, -2]}]},
  "CompositeClips": {"combo": [{"clip": "idle", "start": 0, "end": 10}, {"clip": "walk", "start": 5, "end": 20}]},
  "meshes": {"Face-Normal": {"startIndex": 0, "endIndex": 2}, "Body": {"startIndex": 3, "endIndex": 5}},
  "skinSwapList": {"casual": {"swap": {"swap_items": ["Body"]}}}
})";

// The engine is declared first because members are built in order and the object is created after
// it.
struct AssetFixture : ::testing::Test {
  engine::Engine engine;
  engine::GameObject* object = engine::GameObject::Create("Hero");
  CreaturePackAsset* asset = object->AddComponent<CreaturePackAsset>();
  void SetPack(const PackWriter& w) { asset->creaturePackBytes = std::make_shared<std::vector<uint8_t>>(w.Build()); }
};

TEST_F(AssetFixture, DecodesOnceAndLogsOneLoadingTime) {
  SetPack(TwoMeshes());
  engine::test::LogCapture log;
  // The second call must return the same loader and add no second timing line.
  auto a = asset->GetCreaturePackLoader();
  auto b = asset->GetCreaturePackLoader();
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  // The renderer reads this flag to decide whether to size its arrays again.
  EXPECT_TRUE(asset->GetIsDirty());
  int timings = 0;
  // rfind with position 0 tests for a prefix; the measured time between prefix and suffix is left
  // open.
  for (const auto& line : log.lines())
    if (line.message.rfind("Loading time for: Hero took: ", 0) == 0 && line.message.ends_with(" ms")) ++timings;
  EXPECT_EQ(timings, 1);
}

TEST_F(AssetFixture, MissingOrDamagedPackGivesNoLoader) {
  engine::test::LogCapture log;
  // Set only so that its removal by the failed load can be seen.
  asset->creatureMetaJSON = std::make_shared<std::string>(kMeta);
  EXPECT_TRUE(asset->HasNoValidAsset());
  EXPECT_EQ(asset->GetCreaturePackLoader(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input CreaturePack file not set for CreaturePackAsset: Hero"));
  EXPECT_EQ(asset->creatureMetaJSON, nullptr);  // the state is reset
  // Bytes are present this time but are no complete pack, which tests the decoding failure rather
  // than the missing input.
  asset->creaturePackBytes = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{0x93, 0x01});
  EXPECT_EQ(asset->GetCreaturePackLoader(), nullptr);
  EXPECT_EQ(asset->packData, nullptr);
}

TEST_F(AssetFixture, MetaDataNamesMeshesInRegionOrderAndBuildsSwaps) {
  SetPack(TwoMeshes());
  asset->creatureMetaJSON = std::make_shared<std::string>(kMeta);
  auto loader = asset->GetCreaturePackLoader();
  asset->LoadMetaData();
  ASSERT_TRUE(asset->anchor_points);
  EXPECT_EQ(asset->anchor_points->at("idle").x, 1.5f);
  EXPECT_EQ(asset->anchor_points->at("idle").y, -2.0f);
  ASSERT_TRUE(asset->composite_player);
  const auto& steps = *asset->composite_player->composite_clips.Find("combo");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].name, "walk");
  EXPECT_EQ(steps[1].start_frame, 5);
  EXPECT_EQ(steps[1].end_frame, 20);
  auto& meta = *asset->meta_data;
  // Both ends count: 5 - 3 + 1 = 3.
  EXPECT_EQ(meta.getNumMeshIndices("Body"), 3);
  CreaturePackModule::CreaturePackPlayer player(loader);
  meta.genSortedMeshNames(player);
  // "Face-Normal" (index positions 0..2) uses points 3..5, the region met first.
  EXPECT_EQ(meta.mesh_sorted_names, (std::vector<std::string>{"Face-Normal", "Body"}));
  std::vector<int> swap;
  EXPECT_TRUE(meta.buildSkinSwapIndices("casual", loader->indices, swap, player));
  // Positions 3..5 of {3, 4, 5, 0, 1, 2}, where "Body" lies.
  EXPECT_EQ(swap, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(meta.active_skin_swap_names, (std::set<std::string>{"Body"}));
  // An unknown swap name returns false and also empties the list left by the call before.
  EXPECT_FALSE(meta.buildSkinSwapIndices("formal", loader->indices, swap, player));
  EXPECT_TRUE(swap.empty());
}

TEST_F(AssetFixture, MetaDataOutsideThePackIsRefused) {
  SetPack(TwoMeshes());
  // The pack has six indices, at positions 0..5, so an endIndex of 6 is one too far.
  asset->creatureMetaJSON =
      std::make_shared<std::string>(R"({"meshes": {"Face": {"startIndex": 0, "endIndex": 6}}})");
  // Decoded before the capture starts, so the log holds only what LoadMetaData reports.
  asset->GetCreaturePackLoader();
  engine::test::LogCapture log;
  asset->LoadMetaData();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "mesh Face lies outside the triangle indices"));
  // The meta data object exists all the same; only the refused mesh is absent.
  EXPECT_TRUE(asset->meta_data->mesh_map.empty());
  // A meta file without composites makes no composite player.
  EXPECT_EQ(asset->composite_player, nullptr);
}

// A character model is a template that the stage copies for each character.
TEST_F(AssetFixture, CopiedModelSharesThePackAndReadsItsOwnMetaAndRegions) {
  // The original is fully loaded before the copy is made, so the checks can tell what is shared
  // from what the copy builds for itself.
  SetPack(TwoMeshes());
  asset->creatureMetaJSON = std::make_shared<std::string>(kMeta);
  auto* regions = object->AddComponent<CreatureJSONDataContent>();
  regions->creatureMetaFile = std::make_shared<std::string>(R"({"meshes": {"Body": {"id": 1, "startIndex": 3, "endIndex": 5}}})");
  auto loader = asset->GetCreaturePackLoader();
  asset->LoadMetaData();
  ASSERT_TRUE(regions->JsonData().meshes.Find("Body"));

  engine::GameObject* copy = engine::Object::Instantiate(object);
  ASSERT_NE(copy, nullptr);
  auto* copiedAsset = copy->GetComponent<CreaturePackAsset>();
  auto* copiedRegions = copy->GetComponent<CreatureJSONDataContent>();
  ASSERT_NE(copiedAsset, nullptr);
  ASSERT_NE(copiedRegions, nullptr);
  EXPECT_EQ(copiedAsset->GetCreaturePackLoader(), loader) << "the decoded pack is shared";
  copiedAsset->LoadMetaData();
  ASSERT_TRUE(copiedAsset->composite_player);
  // A composite player holds the current name and step, so two characters sharing one would
  // disturb each other's playback.
  EXPECT_NE(copiedAsset->composite_player.get(), asset->composite_player.get());
  EXPECT_EQ(copiedAsset->meta_data->getNumMeshIndices("Body"), 3);
  // Must not lead back to the original's component, although the copy was made from it.
  EXPECT_EQ(copiedAsset->CharacterData(), copiedRegions) << "the copy's own region component";
  EXPECT_EQ(copiedRegions->JsonData().meshes.Find("Body")->endIndex, 5);
}

TEST(CreatureJSONDataTest, ReadsRegionsByExactNameAndRefusesWrongKinds) {
  // The unknown keys "other" and "x" are accepted and ignored.
  auto data = CreatureJSONData::Parse(
      R"({"other": 1, "meshes": {"Prop-Hat": {"id": 4, "startIndex": 6, "endIndex": 11, "x": 0}}})");
  const auto* hat = data.meshes.Find("Prop-Hat");
  ASSERT_TRUE(hat);
  EXPECT_EQ(hat->id, 4);
  EXPECT_EQ(hat->startIndex, 6);
  EXPECT_EQ(hat->endIndex, 11);
  // Keys are matched by exact name: "StartIndex" is not "startIndex".
  EXPECT_EQ(CreatureJSONData::Parse(R"({"meshes": {"m": {"StartIndex": 3}}})").meshes.Find("m")->startIndex, 0);
  // In turn: a top level that is no object, meshes that is no object, a fractional id, an id too
  // large for 32 bits, and cut-off text.
  for (const char* bad : {"[1]", R"({"meshes": 3})", R"({"meshes": {"m": {"id": 1.5}}})",
                          R"({"meshes": {"m": {"id": 99999999999}}})", "{"})
    EXPECT_ANY_THROW(CreatureJSONData::Parse(bad)) << bad;

  engine::Engine engine;
  auto* object = engine::GameObject::Create("Hero");
  auto* content = object->AddComponent<CreatureJSONDataContent>();
  // Parse throws on bad text, but the component turns that into a logged error and an empty region
  // list.
  content->creatureMetaFile = std::make_shared<std::string>("not json");
  engine::test::LogCapture log;
  EXPECT_TRUE(content->JsonData().meshes.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Hero"));
}

}  // namespace
