/*
 * A small character is drawn by CreaturePackRenderer inside a running engine, and the mesh it
 * hands to the MeshFilter is checked after each tick. The fixture builds the object, the pack and
 * its JSON texts; tests then change fields on the renderer and tick again. The renderer alternates
 * between two meshes, so several checks look at two frames in a row. The remaining tests go
 * through the controller, through an animator state hook, and through rendered pictures compared
 * with stored ones.
 */
#include <gtest/gtest.h>

#include <functional>

#include "anim_pack/assets/CreaturePackAsset.h"
#include "anim_pack/controller/Creature2dController.h"
#include "anim_pack/render/CreaturePackRenderer.h"
#include "anim_pack/render/CreaturePackStateMachineBehavior.h"
#include "anim_pack/tests/PackWriter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tests/RenderTestSupport.h"
#include "engine/tests/TestSupport.h"
#include "engine/time/Time.h"

namespace {

using namespace animpack_test;

// A model of three quads: a body, and two faces at the head ("Face-Normal", "Face-Happy"),
// each its own region. Colours: body blue, normal face green, happy face yellow.
PackWriter Model() {
  // The two faces cover exactly the same area, so only their colour, depth and visibility tell
  // them apart.
  PackWriter w;
  // Corners run around the quad from (x0, y0), which lets the indices cut it into triangles 0 1 2
  // and 2 3 0.
  auto quad = [](float x0, float y0, float x1, float y1) { return std::vector<float>{x0, y0, x0, y1, x1, y1, x1, y0}; };
  w.points.clear();
  for (auto q : {quad(-1, -2, 1, 0.5f), quad(-0.6f, 0.8f, 0.6f, 2), quad(-0.6f, 0.8f, 0.6f, 2)})
    w.points.insert(w.points.end(), q.begin(), q.end());
  w.uvs.assign(w.points.size(), 0.25f);
  w.indices = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8};
  std::vector<int> colours;
  for (int p = 0; p < 12; ++p) {
    std::vector<int> c = p < 4 ? std::vector<int>{40, 60, 220, 255}
                               : (p < 8 ? std::vector<int>{40, 200, 60, 255} : std::vector<int>{240, 220, 40, 255});
    colours.insert(colours.end(), c.begin(), c.end());
  }
  std::vector<float> moved = w.points;
  // Only x moves, by 0.5 over ten frames, so a playing clip shifts the body by 0.05 a frame.
  for (size_t i = 0; i < moved.size(); i += 2) moved[i] += 0.5f;
  w.clips = {{"idle", {{F(0), Floats(w.points), Empty(), Ints(colours)}, {F(10), Floats(moved), Empty(), Ints(colours)}}}};
  return w;
}

// The start and end count places in the triangle index list, not points, and both ends are
// included: 0 to 5 are the six indices of one quad.
const char* kRegions = R"({"meshes": {"Body": {"id": 0, "startIndex": 0, "endIndex": 5},
  "Face-Normal": {"id": 1, "startIndex": 6, "endIndex": 11},
  "Face-Happy": {"id": 2, "startIndex": 12, "endIndex": 17}}})";
// The swap keeps the body and the happy face, which stand at 0 to 5 and 12 to 17 of the index
// list. The anchor is found under the clip's name, "idle".
const char* kMeta = R"({"meshes": {"Body": {"startIndex": 0, "endIndex": 5},
  "Face-Normal": {"startIndex": 6, "endIndex": 11}, "Face-Happy": {"startIndex": 12, "endIndex": 17}},
  "skinSwapList": {"plain": {"swap": {"swap_items": ["Body", "Face-Happy"]}}},
  "AnchorPoints": {"anchors": [{"name": "idle", "point": [0.5, 1]}]}})";

struct RendererFixture : ::testing::Test {
  // The member has the same name as the namespace; engine::Mesh and the like still work because
  // lookup before :: skips objects. It is built before a test body runs, so Make can create
  // objects.
  engine::Engine engine;
  engine::GameObject* object = nullptr;
  CreaturePackAsset* asset = nullptr;
  CreaturePackRenderer* renderer = nullptr;

  // The components and the pack's data are put in place before InitRenderer runs. A second call
  // builds another object and points the fixture at it, while the earlier one stays in the engine;
  // the test with two packs uses this.
  void Make(PackWriter w = Model(), const char* regions = kRegions) {
    object = engine::GameObject::Create("Hero");
    object->AddComponent<engine::MeshFilter>();
    auto* mr = object->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Unlit/VertexColor");
    material->set_mainTexture(engine::Texture::white());
    mr->set_sharedMaterial(material);
    object->AddComponent<CreatureJSONDataContent>()->creatureMetaFile = std::make_shared<std::string>(regions);
    asset = object->AddComponent<CreaturePackAsset>();
    asset->creaturePackBytes = std::make_shared<std::vector<uint8_t>>(w.Build());
    asset->creatureMetaJSON = std::make_shared<std::string>(kMeta);
    asset->load_multicore = false;
    renderer = object->AddComponent<CreaturePackRenderer>();
    renderer->pack_asset = asset;
    renderer->InitRenderer();
  }
  // The reference is to the mesh shown after this tick. The next call shows the other mesh and the
  // one after that fills this one again, so copy out a value that must be compared across frames.
  const engine::Mesh& Frame() {
    engine.Tick();
    return *object->GetComponent<engine::MeshFilter>()->sharedMesh();
  }
};

TEST_F(RendererFixture, MeshArraysFlipVLayRegionsAndShowTheFaceKeys) {
  Make();
  renderer->should_play = false;
  const auto& m = Frame();
  ASSERT_EQ(m.vertexCount(), 12);
  EXPECT_FLOAT_EQ(m.uv()[0].y, 0.75f);  // v 0.25 in the pack
  // Regions in order of first appearance get 0, 0.01, 0.02.
  EXPECT_FLOAT_EQ(m.vertices()[0].z, 0.0f);
  EXPECT_FLOAT_EQ(m.vertices()[4].z, 0.01f);
  EXPECT_FLOAT_EQ(m.vertices()[8].z, 0.02f);
  EXPECT_EQ(m.normals()[0].z, 1.0f);
  EXPECT_EQ(std::vector<int>(m.triangles().begin(), m.triangles().begin() + 3), (std::vector<int>{0, 1, 2}));
  // Default keys: "Face-Normal" shown, every other "Face-" mesh hidden.
  EXPECT_EQ(m.colors()[4].a, 255);
  EXPECT_EQ(m.colors()[8].a, 0);
  EXPECT_EQ(m.colors()[0].a, 255);

  // Each triangle has its last two corners exchanged, 0 1 2 becoming 0 2 1, and the normals turn
  // with it.
  renderer->counter_clockwise = true;
  const auto& ccw = Frame();
  EXPECT_EQ(std::vector<int>(ccw.triangles().begin(), ccw.triangles().begin() + 3), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(ccw.normals()[0].z, -1.0f);
}

TEST_F(RendererFixture, TwoMeshesAlternateAndArraysAreReused) {
  Make();
  const engine::Mesh* first = &Frame();
  const engine::Mesh* second = &Frame();
  const engine::Mesh* third = &Frame();
  EXPECT_NE(first, second);
  EXPECT_EQ(first, third);
  // The same address after another frame means that the array was filled again and not allocated
  // anew.
  const auto* vertexData = renderer->vertices.data();
  Frame();
  EXPECT_EQ(renderer->vertices.data(), vertexData);
}

// The normals, tangents and triangles are filled again, and handed to both
// meshes, after every change they follow: the winding, the skin swap, a mesh
// emptied by someone else, new meshes.
TEST_F(RendererFixture, FixedMeshPartsFollowEveryChangeOnBothMeshes) {
  const std::vector<int> all = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8};
  const std::vector<int> allCcw = {0, 2, 1, 2, 0, 3, 4, 6, 5, 6, 4, 7, 8, 10, 9, 10, 8, 11};
  const std::vector<int> plain = {0, 1, 2, 2, 3, 0, 8, 9, 10, 10, 11, 8};
  const std::vector<int> plainCcw = {0, 2, 1, 2, 0, 3, 8, 10, 9, 10, 8, 11};
  struct Step {
    const char* name;
    std::function<void(RendererFixture&)> change;
    std::vector<int> triangles;
    float normalZ;
  };
  // The steps build on each other: a change stays in force until a later one undoes it. That is
  // why the normals are still -1 after the skin swap goes off.
  const std::vector<Step> steps = {
      {"first frames", [](RendererFixture&) {}, all, 1.0f},
      {"counter-clockwise", [](RendererFixture& f) { f.renderer->counter_clockwise = true; }, allCcw, -1.0f},
      {"clockwise again", [](RendererFixture& f) { f.renderer->counter_clockwise = false; }, all, 1.0f},
      {"skin swap on",
       [](RendererFixture& f) {
         f.renderer->use_skin_swap = true;
         f.renderer->skin_swap = "plain";
       },
       plain, 1.0f},
      {"skin swap counter-clockwise", [](RendererFixture& f) { f.renderer->counter_clockwise = true; }, plainCcw,
       -1.0f},
      {"unknown clothing", [](RendererFixture& f) { f.renderer->skin_swap = "unknown"; }, {}, -1.0f},
      {"skin swap off", [](RendererFixture& f) { f.renderer->use_skin_swap = false; }, allCcw, -1.0f},
      {"a mesh emptied by another",
       [](RendererFixture& f) { f.object->GetComponent<engine::MeshFilter>()->sharedMesh()->Clear(); }, allCcw,
       -1.0f},
      {"new meshes", [](RendererFixture& f) { f.renderer->InitRenderer(); }, allCcw, -1.0f},
  };
  Make();
  // Make has already run InitRenderer without this flag, so it runs once more with it set.
  renderer->use_meta_data = true;
  renderer->InitRenderer();
  for (const auto& step : steps) {
    step.change(*this);
    // One frame reaches only one of the two meshes. In the emptied case the first frame draws on
    // the other mesh, and the cleared one is not filled again until the second.
    for (int frame = 0; frame < 2; ++frame) {
      const auto& m = Frame();
      EXPECT_EQ(m.triangles(), step.triangles) << step.name << " frame " << frame;
      ASSERT_EQ(m.normals().size(), 12u) << step.name << " frame " << frame;
      ASSERT_EQ(m.tangents().size(), 12u) << step.name << " frame " << frame;
      for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(m.normals()[i], (engine::Vector3{0, 0, step.normalZ})) << step.name << " frame " << frame;
        EXPECT_EQ(m.tangents()[i], (engine::Vector4{1, 0, 0, 0})) << step.name << " frame " << frame;
      }
    }
  }
}

// The faces hidden are those of the regions of the pack in use: another pack
// with its own region names, then the first one again.
TEST_F(RendererFixture, HiddenFacesFollowTheRegionsOfThePackInUse) {
  const char* renamed = R"({"meshes": {"Body": {"id": 0, "startIndex": 0, "endIndex": 5},
    "Face-Normal": {"id": 1, "startIndex": 6, "endIndex": 11},
    "Hat": {"id": 2, "startIndex": 12, "endIndex": 17}}})";
  // In this pack the third part is called "Hat", without the "Face-" prefix, so it must stay
  // visible where "Face-Happy" is hidden.
  Make(Model(), renamed);
  CreaturePackAsset* renamedAsset = asset;
  Make();
  CreaturePackAsset* ownAsset = asset;
  struct Step {
    CreaturePackAsset* pack;
    uint8_t thirdPartAlpha;
  };
  // Only pack_asset changes, without another InitRenderer. The return to the first pack would fail
  // if the hidden parts were worked out once and then kept.
  for (const Step& step : {Step{ownAsset, 0}, Step{renamedAsset, 255}, Step{ownAsset, 0}}) {
    renderer->pack_asset = step.pack;
    for (int frame = 0; frame < 2; ++frame) {
      const auto& m = Frame();
      EXPECT_EQ(m.colors()[4].a, 255);
      EXPECT_EQ(m.colors()[8].a, step.thirdPartAlpha) << (step.pack == ownAsset ? "own" : "renamed");
    }
  }
}

TEST_F(RendererFixture, AlphaOverridesComeBeforeTheFaceVisibility) {
  Make();
  renderer->setAlphaRegionOverride("Body", 128);
  renderer->setAlphaRegionOverride("Face-Happy", 128);
  renderer->use_meta_data = true;
  renderer->InitRenderer();
  const auto& m = Frame();
  // The override replaces all four channels, not just alpha: the body's 40, 60, 220 is gone.
  EXPECT_EQ(m.colors()[0], (engine::Color32{128, 128, 128, 128}));
  EXPECT_EQ(m.colors()[8], (engine::Color32{128, 128, 128, 0}));  // then hidden as a face
}

TEST_F(RendererFixture, AnchorAndSkinSwap) {
  Make();
  renderer->use_anchor_pts = true;
  renderer->use_skin_swap = true;
  renderer->skin_swap = "plain";
  renderer->should_play = false;
  renderer->InitRenderer();
  const auto& m = Frame();
  // The anchor (0.5, 1) is subtracted from each point: -1 - 0.5 = -1.5 and -2 - 1 = -3.
  EXPECT_FLOAT_EQ(m.vertices()[0].x, -1.5f);
  EXPECT_FLOAT_EQ(m.vertices()[0].y, -3.0f);
  EXPECT_EQ(renderer->curAnchorPts.x, 0.5f);
  EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0, 8, 9, 10, 10, 11, 8}));
  renderer->skin_swap = "unknown";
  EXPECT_TRUE(Frame().triangles().empty());  // an unknown clothing draws nothing
}

TEST_F(RendererFixture, ShouldPlayOffFreezesThePicture) {
  Make();
  engine.Tick();
  renderer->should_play = false;
  // Kept as a copy, since the meshes change under the references that Frame returns.
  float x = Frame().vertices()[0].x;
  EXPECT_EQ(Frame().vertices()[0].x, x);
  renderer->should_play = true;
  EXPECT_NE(Frame().vertices()[0].x, x);
}

TEST_F(RendererFixture, ControllerSetsFaceClothingAndProps) {
  Make();
  auto* c = object->AddComponent<Creature2dController>();
  c->SetFace("Face-Happy");  // no renderer yet: nothing
  // The name is not remembered either, so the same call after the renderer is set still counts as
  // a change.
  EXPECT_EQ(c->GetFace(), "");
  c->m_CreatureRenderer = renderer;
  c->SetFace("Face-Happy");
  // The extra key serves as a trace: filling the list again would remove it.
  renderer->m_EmotionKeys.push_back("marker");
  c->SetFace("Face-Happy");  // the same face: the keys are not filled again
  EXPECT_EQ(renderer->m_EmotionKeys, (std::vector<std::string>{"Face-Happy", "marker"}));
  c->SetClothing("plain");
  EXPECT_EQ(renderer->skin_swap, "plain");
  c->SetProps({"Prop-Hat"});
  c->ResetProps();
  EXPECT_TRUE(renderer->m_PropKeys.empty());
  // Resetting clears what the renderer shows, but the controller keeps its own list.
  EXPECT_EQ(c->GetProps(), (std::vector<std::string>{"Prop-Hat"}));
  c->SetFaceInSecretScene({"Face-Normal", "Face-Happy"});
  // Both faces are passed to the renderer as keys, while the controller reports the last one in
  // the list.
  EXPECT_EQ(c->GetFace(), "Face-Happy");
  EXPECT_EQ(renderer->m_EmotionKeys.size(), 2u);
}

TEST_F(RendererFixture, AMissingPackDrawsNothingAndTriesAgain) {
  // Must exist before the tick, so that the error logged during it is caught.
  engine::test::LogCapture log;
  object = engine::GameObject::Create("Empty");
  object->AddComponent<engine::MeshFilter>();
  asset = object->AddComponent<CreaturePackAsset>();
  renderer = object->AddComponent<CreaturePackRenderer>();
  renderer->pack_asset = asset;
  engine.Tick();
  EXPECT_EQ(renderer->pack_player, nullptr);
  EXPECT_EQ(object->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Input CreaturePack file not set"));
}

TEST_F(RendererFixture, AStateHookPlaysACustomRangeAndReportsItsEnd) {
  auto controller = std::make_shared<engine::AnimatorController>("Hero");
  // The hook reports through this parameter, so the controller has to declare it under exactly
  // this name.
  controller->AddParameter("CustomRangeDone", engine::AnimatorControllerParameterType::Bool);
  auto clip = std::make_shared<engine::AnimationClip>("Wave");
  clip->set_length(10);
  clip->set_isLooping(true);
  auto hook = controller->AddLayer("Base").AddState("Wave", clip).AddStateMachineBehaviour<CreaturePackStateMachineBehavior>();
  hook->play_animation_name = "idle";
  hook->custom_clip_range = true;
  hook->custom_start_frame = 2;
  hook->custom_end_frame = 5;
  Make();
  auto* animator = object->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(controller);
  renderer->InitRenderer();  // hands itself to the animator's hooks
  // The hook configured above must be the very object the animator runs, not a copy, or the range
  // set on it would have no effect.
  ASSERT_EQ(hook->pack_renderer, renderer);
  renderer->local_time_scale = 60.0f;  // one frame a tick at the virtual clock's 1/60 s
  engine.Tick();
  EXPECT_FALSE(animator->GetBool("CustomRangeDone"));
  // From 2 to 5 takes about three ticks at one frame each; the limit of 8 makes a range that never
  // ends fail the test instead of hanging it.
  for (int i = 0; i < 8 && !animator->GetBool("CustomRangeDone"); ++i) engine.Tick();
  EXPECT_TRUE(animator->GetBool("CustomRangeDone"));
  EXPECT_GE(renderer->pack_player->getRunTime(), 5.0f);
}

TEST_F(RendererFixture, SwitchingFacesLooksRight) {
  Make();
  // Without this the second picture would also show the body moved by a tick, and the two would
  // differ in more than the face.
  renderer->should_play = false;
  auto sdl = engine::SdlRenderer::CreateHeadless(64, 64);
  ASSERT_TRUE(sdl);
  engine::test::MakeCamera(64, "Camera", {0.1f, 0.1f, 0.1f, 1});
  engine.Tick();
  sdl->Render();
  engine::test::ExpectMatchesGolden(*sdl, "golden_character_face_normal");
  auto* c = object->AddComponent<Creature2dController>();
  c->m_CreatureRenderer = renderer;
  c->SetFace("Face-Happy");
  // The face change only sets keys; a tick has to rebuild the mesh colours before the picture is
  // drawn.
  engine.Tick();
  sdl->Render();
  engine::test::ExpectMatchesGolden(*sdl, "golden_character_face_happy");
}

}  // namespace
