// A character model as content writes it: a template whose renderer, controller
// and ambient receiver refer to the pack and to each other by object name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_pack/assets/CreatureJSONDataContent.h"
#include "anim_pack/assets/CreaturePackAsset.h"
#include "anim_pack/controller/Creature2dController.h"
#include "anim_pack/render/CreaturePackRenderer.h"
#include "anim_pack/tests/PackWriter.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tests/TestSupport.h"
#include "stage/render/CharacterAmbientReceiver.h"

namespace {

using animpack_test::Floats;
using animpack_test::PackWriter;

// Three quads: a body (index positions 0..5), "Face-Normal" (6..11) and "Face-Smile" (12..17).
PackWriter ThreeQuads() {
  // The writer comes with points and indices of its own, so both are cleared before the quads are
  // added. The result has 12 vertices and 18 indices.
  PackWriter w;
  w.points.clear();
  w.indices.clear();
  for (int q = 0; q < 3; ++q) {
    // Both faces cover the same square above the body, from y 1 to 2, so a test tells them apart
    // by vertex colour and not by position.
    const float y = q == 0 ? 0.0f : 1.0f;
    for (float v : {0.f, y, 1.f, y, 1.f, y + 1, 0.f, y + 1}) w.points.push_back(v);
    // Two triangles share the quad's diagonal. The offset of 4 per quad turns 0, 1, 2, 0, 2, 3
    // into 4, 5, 6, 4, 6, 7 for "Face-Normal".
    for (int i : {0, 1, 2, 0, 2, 3}) w.indices.push_back(4 * q + i);
  }
  w.uvs = w.points;
  // Both keys of the clip hold the same points, so the shape does not depend on how far the
  // animation has run.
  w.clips = {{"Idle", {{animpack_test::F(0), Floats(w.points)}, {animpack_test::F(10), Floats(w.points)}}}};
  return w;
}

// Start and end are positions in the index list, both inclusive: 6 to 11 are the six indices of
// the second quad. They must stay in step with the order in which ThreeQuads writes its quads.
constexpr const char* kRegions = R"({"meshes": {"Body": {"id": 0, "startIndex": 0, "endIndex": 5},
  "Face-Normal": {"id": 1, "startIndex": 6, "endIndex": 11}, "Face-Smile": {"id": 2, "startIndex": 12, "endIndex": 17}}})";
// The same ranges as above, here with a skin swap. "coat" lists all three meshes, so a model
// wearing it keeps all 18 indices.
constexpr const char* kMeta = R"({"meshes": {"Body": {"startIndex": 0, "endIndex": 5},
  "Face-Normal": {"startIndex": 6, "endIndex": 11}, "Face-Smile": {"startIndex": 12, "endIndex": 17}},
  "skinSwapList": {"coat": {"swap": {"swap_items": ["Body", "Face-Normal", "Face-Smile"]}}}})";

// The model's components, each a JSON object; the cases below damage one of them.
std::vector<std::string> ModelComponents() {
  // The order matters twice. A component can refer only to one read before it, so the pack asset
  // precedes its renderer and the renderer precedes the controller. The failure cases also pick
  // their target by position in this list, so inserting or moving an entry means changing their
  // indices.
  return {
      R"({"type": "CreaturePackAsset", "creaturePackBytes": "pack", "creatureMetaJSON": "meta"})",
      R"({"type": "CreatureJSONDataContent", "creatureMetaFile": "regions"})",
      R"({"type": "MeshFilter"})",
      R"({"type": "MeshRenderer", "shader": "Lanternfall/Character", "sortingOrder": 2})",
      R"({"type": "CreaturePackRenderer", "pack_asset": "Model", "active_animation_name": "Idle",
          "local_time_scale": 30, "region_offsets_z": 0.02, "should_loop": false, "should_play": true,
          "counter_clockwise": false, "use_anchor_pts": false, "anchor_pts_anim": "", "use_composite_clips": false,
          "composite_anim": "", "use_skin_swap": true, "skin_swap": "coat", "use_meta_data": true,
          "alpha_region_overrides": {"Body": 200}, "m_EmotionKeys": ["Face-Smile"], "m_PropKeys": []})",
      R"({"type": "Creature2dController", "m_CreatureRenderer": "Model"})",
      R"({"type": "CharacterAmbientReceiver", "render": "Model"})",
  };
}

// The components are pasted in as they are, with a comma before each but the first, so a damaged
// one reaches the loader unchanged. The object's name, "Model", is the one the components use to
// refer to each other.
std::string ModelJson(const std::vector<std::string>& components) {
  std::string json = R"({"name": "Model", "components": [)";
  for (size_t i = 0; i < components.size(); ++i) json += (i ? "," : "") + components[i];
  return json + "]}";
}

// The entry names "pack", "meta" and "regions" are what the model's components ask for, so
// renaming one here breaks the references.
std::shared_ptr<engine::AssetBundle> Bundle(const std::string& model) {
  engine::AssetBundleWriter w("character");
  const std::vector<uint8_t> pack = ThreeQuads().Build();
  // Building the string from a range keeps zero bytes inside the binary pack, where a C string
  // would stop at the first.
  w.Add("pack", "TextAsset", "", std::string(pack.begin(), pack.end()));
  w.Add("meta", "TextAsset", "", kMeta);
  w.Add("regions", "TextAsset", "", kRegions);
  w.Add("Model", "GameObject", "", model);
  return engine::AssetBundle::LoadFromMemory(w.Build());
}

class ModelTemplateTest : public ::testing::Test {
 protected:
  engine::Engine engine;
};

// Every reference of a copy points into that copy: two characters of one
// model never share a renderer, a pack or a tint.
void ExpectWiredWithin(const engine::GameObject* model) {
  // The helper compares addresses, because copies share the name "Model" and a name would not show
  // a reference that still points at the template. A failed ASSERT leaves only this helper; the
  // calling test goes on.
  auto* asset = model->GetComponent<CreaturePackAsset>();
  auto* renderer = model->GetComponent<CreaturePackRenderer>();
  auto* mesh = model->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(asset && renderer && mesh);
  EXPECT_EQ(renderer->pack_asset, asset);
  EXPECT_EQ(model->GetComponent<Creature2dController>()->m_CreatureRenderer, renderer);
  EXPECT_EQ(model->GetComponent<CharacterAmbientReceiver>()->renderer(), mesh);
}

// Follows one model from bundle to screen: the template's fields are compared with the JSON, two
// copies are made and given different faces, and a single tick lets both draw. Then one copy is
// destroyed and the other has to keep working.
TEST_F(ModelTemplateTest, TheModelLoadsWithItsSettingsAndEachCopyDrawsItsOwnMesh) {
  auto bundle = Bundle(ModelJson(ModelComponents()));
  auto model = bundle->LoadAsset<engine::GameObject>("Model");
  ASSERT_TRUE(model);
  const engine::GameObject* templ = model.Get();
  ExpectWiredWithin(templ);
  const auto* renderer = templ->GetComponent<CreaturePackRenderer>();
  EXPECT_EQ(renderer->active_animation_name, "Idle");
  EXPECT_FLOAT_EQ(renderer->local_time_scale, 30);
  EXPECT_FLOAT_EQ(renderer->region_offsets_z, 0.02f);
  EXPECT_FALSE(renderer->should_loop);
  EXPECT_TRUE(renderer->use_skin_swap);
  EXPECT_EQ(renderer->skin_swap, "coat");
  EXPECT_TRUE(renderer->use_meta_data);
  EXPECT_EQ(renderer->m_EmotionKeys, std::vector<std::string>{"Face-Smile"});
  EXPECT_TRUE(renderer->m_PropKeys.empty());
  ASSERT_NE(renderer->alpha_region_overrides.Find("Body"), nullptr);
  EXPECT_EQ(*renderer->alpha_region_overrides.Find("Body"), 200);
  const auto* mesh = templ->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(mesh->sharedMaterial());
  // Compares with the engine's own shader object, so the name in the JSON must resolve to that one
  // instance and not to a duplicate.
  EXPECT_EQ(mesh->sharedMaterial()->shader(), &engine::Shader::Get(engine::Shader::Kind::Character));
  EXPECT_EQ(mesh->sortingOrder(), 2);

  engine::GameObject* first = engine::Object::Instantiate(templ);
  engine::GameObject* second = engine::Object::Instantiate(templ);
  ASSERT_TRUE(first && second);
  ExpectWiredWithin(first);
  ExpectWiredWithin(second);
  // Only the first copy is given a face. The second keeps the template's "Face-Smile", so a state
  // shared between the copies would show up as equal colours below. The call comes before the tick
  // that draws the result.
  first->GetComponent<Creature2dController>()->SetFace("Face-Normal");
  engine.Tick();

  // Each copy hands its own frame to its own filter; the template draws nothing.
  EXPECT_EQ(templ->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  // The copies must end up with different mesh objects; if they shared one, the copy drawn last
  // would decide both faces.
  auto a = first->GetComponent<engine::MeshFilter>()->sharedMesh();
  auto b = second->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Four vertices per quad gives 12, and six indices per quad gives 18. In the colour checks
  // below, vertex 0 belongs to the body, 4 is the first of "Face-Normal" and 8 the first of
  // "Face-Smile".
  ASSERT_EQ(a->vertexCount(), 12);
  ASSERT_EQ(a->triangles().size(), 18u) << "the clothing holds all three meshes";
  // The body carries its override; the face each copy was given is the one shown.
  EXPECT_EQ(a->colors()[0], engine::Color32(200, 200, 200, 200));
  EXPECT_EQ(a->colors()[4].a, 255) << "Face-Normal on the first copy";
  EXPECT_EQ(a->colors()[8].a, 0);
  EXPECT_EQ(b->colors()[4].a, 0);
  EXPECT_EQ(b->colors()[8].a, 255) << "Face-Smile, as the template says, on the second";
  // Setting a face on a copy must not write through to the template's key list, or later copies
  // would start with the wrong face.
  EXPECT_EQ(templ->GetComponent<CreaturePackRenderer>()->m_EmotionKeys, std::vector<std::string>{"Face-Smile"});

  // One copy going leaves the other whole.
  engine::Object::DestroyImmediate(first);
  second->GetComponent<Creature2dController>()->SetFace("Face-Normal");
  engine.Tick();
  // Giving the second copy a new face first proves that it still draws: a mesh left from the
  // earlier tick would still show "Face-Smile".
  auto c = second->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->colors()[4].a, 255);
  EXPECT_EQ(c->colors()[8].a, 0);
}

// Each row swaps one good component for a bad one and expects the load to fail with a message
// about that very field. Apart from the type, the replacement holds only the field under test.
TEST_F(ModelTemplateTest, BadFieldsRefuseTheModelWithTheFieldNamed) {
  struct Case {
    const char* name;
    size_t component;  // index into ModelComponents()
    std::string json;
    // Part of the expected text; it is searched for inside the full message, so some rows leave
    // out the component's type.
    const char* message;
  };
  // Index 4 is the pack renderer, 3 the mesh renderer and 6 the ambient receiver. The values sit
  // at the limits where they can: 256 is the first number above a byte, and 1e300 is a finite
  // double that no float can hold.
  const std::vector<Case> cases{
      {"pack asset named by an object that has none", 4, R"({"type": "CreaturePackRenderer", "pack_asset": "Elsewhere"})",
       "CreaturePackRenderer pack_asset names \"Elsewhere\""},
      {"pack asset not a name", 4, R"({"type": "CreaturePackRenderer", "pack_asset": 3})",
       "CreaturePackRenderer pack_asset is not a text"},
      {"time scale a text", 4, R"({"type": "CreaturePackRenderer", "local_time_scale": "fast"})",
       "CreaturePackRenderer local_time_scale is not a finite number"},
      {"time scale beyond a float", 4, R"({"type": "CreaturePackRenderer", "local_time_scale": 1e300})",
       "local_time_scale is out of the range of a float"},
      {"flag a number", 4, R"({"type": "CreaturePackRenderer", "use_skin_swap": 1})",
       "CreaturePackRenderer use_skin_swap is not true or false"},
      {"clip name a number", 4, R"({"type": "CreaturePackRenderer", "active_animation_name": 0})",
       "CreaturePackRenderer active_animation_name is not a text"},
      {"emotion keys not a list", 4, R"({"type": "CreaturePackRenderer", "m_EmotionKeys": "Face-Normal"})",
       "CreaturePackRenderer m_EmotionKeys is not an array"},
      {"prop key not a text", 4, R"({"type": "CreaturePackRenderer", "m_PropKeys": ["Prop-Lantern", 7]})",
       "CreaturePackRenderer m_PropKeys entry is not a text"},
      {"alpha override above a byte", 4, R"({"type": "CreaturePackRenderer", "alpha_region_overrides": {"Body": 256}})",
       "alpha_region_overrides \"Body\" is 256, outside 0 to 255"},
      {"alpha override a fraction", 4, R"({"type": "CreaturePackRenderer", "alpha_region_overrides": {"Body": 0.5}})",
       "alpha_region_overrides \"Body\" is not a 32-bit integer"},
      {"alpha overrides a list", 4, R"({"type": "CreaturePackRenderer", "alpha_region_overrides": [1]})",
       "alpha_region_overrides is not an object"},
      {"unknown renderer field", 4, R"({"type": "CreaturePackRenderer", "pack_player": "x"})",
       "unknown field \"pack_player\""},
      // The controller's renderer is read before the renderer it names exists.
      {"controller before its renderer", 3, R"({"type": "Creature2dController", "m_CreatureRenderer": "Model"})",
       "Creature2dController m_CreatureRenderer names \"Model\", but no object of that name read before it carries a "
       "CreaturePackRenderer"},
      {"receiver names no renderer", 6, R"({"type": "CharacterAmbientReceiver", "render": "Nobody"})",
       "CharacterAmbientReceiver render names \"Nobody\""},
      {"unknown shader", 3, R"({"type": "MeshRenderer", "shader": "Custom/Glow"})",
       "MeshRenderer shader \"Custom/Glow\" is not one of the renderer's shaders"},
      {"sorting order a text", 3, R"({"type": "MeshRenderer", "sortingOrder": "front"})",
       "MeshRenderer sortingOrder is not a 32-bit integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list for each row, so that damage does not add up from one row to the next.
    std::vector<std::string> components = ModelComponents();
    components[c.component] = c.json;
    auto bundle = Bundle(ModelJson(components));
    // Counted after the bundle is built and just before the load, so a higher number afterwards
    // means that a half-built model stayed behind.
    const size_t before = engine::Object::FindObjectsOfType<engine::Transform>(true).size();
    try {
      bundle->LoadAsset<engine::GameObject>("Model");
      // Reached only if the load does not throw. It records the failure without leaving the loop,
      // so the remaining rows still run.
      ADD_FAILURE() << "loaded";
    } catch (const engine::AssetBundleException& e) {
      // The error code is the same for all rows, so it is the message that tells one bad field
      // from another.
      EXPECT_EQ(e.code(), engine::AssetBundleError::DamagedPayload);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine::Object::FindObjectsOfType<engine::Transform>(true).size(), before) << "nothing left behind";
    // Loading a different entry from the same bundle shows that the refused model did not make the
    // bundle unusable.
    EXPECT_NE(bundle->LoadAsset<engine::TextAsset>("pack"), nullptr) << "the rest of the bundle still serves";
  }
}

}  // namespace
