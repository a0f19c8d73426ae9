/*
 * Builds small scenes, renders them to a 64 x 48 picture and checks single pixels by exact colour
 * or within a tolerance, in several tests also the whole frame against a stored golden picture. A
 * test creates game objects with cameras, sprites, meshes or overlays, then has the renderer draw
 * and read the pixels back, so each check covers the path from component settings to final colour.
 * An Engine has to exist before the renderer and the scene. Screen size, sorting layers and the
 * GUI depth are reached without going through an object, so tests that change them affect whatever
 * runs next in the same scene. Further tests check camera maths, texture decoding and shader
 * tinting directly, and one repeats the pixel check with a large texture, with and without blur.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/GUI.h"
#include "engine/render/GuiListener.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/device/Screen.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLoader.h"
#include "RenderTestSupport.h"
#include "TestSupport.h"

namespace engine {
namespace {

using test::ExpectMatchesGolden;
using test::MakeCamera;
using test::SolidSprite;
using test::SolidTexture;

// With MakeCamera(kH) the view is 4.8 units high, so 10 pixels make one unit. World (x, y) lands
// at column 32 + 10x and row 24 - 10y, because pixel rows run down while world y runs up. For
// example, (-1.5, 1) is at column 17, row 14. The sample points in the fixture's tests follow from
// this.
constexpr int kW = 64;
constexpr int kH = 48;

class RenderTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests can use the renderer without
  // a null check.
  void SetUp() override {
    renderer = SdlRenderer::CreateHeadless(kW, kH);
    ASSERT_TRUE(renderer);
  }
  // w and h are texture pixels. SolidSprite uses 10 pixels per unit with the pivot in the centre,
  // so a 20 x 20 sprite covers 2 x 2 units around position and maps one to one onto the frame of a
  // MakeCamera(kH) camera.
  SpriteRenderer* AddSprite(const char* name, Color32 c, Vector3 position, int w = 10, int h = 10) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->set_sprite(SolidSprite(c, w, h));
    return r;
  }
  // Renders anew on each call, so a test can change a component and call it again to see the
  // effect.
  std::shared_ptr<Texture> Frame() {
    renderer->Render();
    return renderer->ReadPixels();
  }
  // A quad mesh from (x0, y0) to (x1, y1) in local units, one colour per corner.
  static std::shared_ptr<Mesh> Quad(float x0, float y0, float x1, float y1, Color32 c,
                                    float u0 = 0, float u1 = 1) {
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    mesh->SetColors({c, c, c, c});
    mesh->SetUVs({{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
    // Both triangles share the diagonal from vertex 0 (lower left) to vertex 2 (upper right). The
    // first is the upper left half, the second the lower right half, which the bad index test
    // relies on.
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
  }
  MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position,
                        std::shared_ptr<Material> material = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->set_sharedMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(std::move(material));
    return r;
  }

  // Members are destroyed in reverse order, so the renderer goes before the engine it was created
  // under. Keep this order.
  Engine engine;
  std::unique_ptr<SdlRenderer> renderer;
  test::LogCapture log;
};

TEST_F(RenderTest, TexturedMeshWithVertexAlphaHidesPart) {
  MakeCamera(kH);
  // Left half of a checker of four colours shown, the right half's vertices fully
  // transparent.
  // (SDL's software triangles sample tiny textures coarsely, so it is not 2 x 2.)
  auto checker = std::make_shared<Texture>(64, 64, "checker");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Row 0 is the top of the texture: red and yellow above, blue and green below.
      Color32 c = y < 32 ? (x < 32 ? Color32{255, 0, 0, 255} : Color32{255, 255, 0, 255})
                         : (x < 32 ? Color32{0, 0, 255, 255} : Color32{0, 255, 0, 255});
      checker->SetPixel(x, y, c);
    }
  }
  auto mesh = std::make_shared<Mesh>("halves");
  Color32 shown{255, 255, 255, 255}, hidden{255, 255, 255, 0};
  // The two halves meet at x = 0 but have their own vertices there. With shared vertices the alpha
  // would fade across a half instead of jumping from 255 to 0 at the seam.
  mesh->SetVertices({{-2, -2, 0}, {-2, 2, 0}, {0, 2, 0}, {0, -2, 0},
                     {0, -2, 0}, {0, 2, 0}, {2, 2, 0}, {2, -2, 0}});
  mesh->SetColors({shown, shown, shown, shown, hidden, hidden, hidden, hidden});
  mesh->SetUVs({{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4});
  mesh->MarkDynamic();
  auto material = std::make_shared<Material>("Unlit/VertexColor");
  material->set_mainTexture(checker);
  AddMesh("Mesh", mesh, {0, 0, 0}, material);

  auto frame = Frame();
  // Texture v runs up: the bottom row of the mesh shows the texture's lower row.
  EXPECT_EQ(frame->GetPixel(18, 34), (Color32{0, 0, 255, 255})) << "lower left: blue";
  // The mesh covers columns 12 to 51 and rows 4 to 43. The shown half ends at column 31, and its u
  // stops at 0.5, so yellow and green can't appear in it.
  EXPECT_EQ(frame->GetPixel(18, 14), (Color32{255, 0, 0, 255})) << "upper left: red";
  // This pixel lies outside the mesh, so it gives the plain background to compare with.
  Color32 grey = frame->GetPixel(2, 2);
  EXPECT_EQ(frame->GetPixel(45, 14), grey) << "the transparent half leaves the background";
  EXPECT_EQ(frame->GetPixel(45, 34), grey);
  ExpectMatchesGolden(*renderer, "golden_mesh_vertex_alpha");
}

TEST_F(RenderTest, OffScreenLayerCompositedWithAlpha) {
  Layers::SetName(8, "RenderTexture");
  Camera* main = MakeCamera(kH, "Main");
  // The masks are complements: the main camera draws everything except layer 8, the other one
  // layer 8 alone. Without this the character would also appear directly on the screen, at full
  // strength.
  main->set_cullingMask(~(1 << 8));
  // The clear colour has alpha 0, so the part of the layer without the character stays see-through
  // when it is composited.
  Camera* offscreen = MakeCamera(kH, "Offscreen", {0, 0, 0, 0});
  offscreen->set_cullingMask(1 << 8);
  std::shared_ptr<RenderTexture> target;
  // The target starts out null, so this call has to make one. The camera has no target texture yet
  // and takes its size from the frame, 64 x 48.
  EXPECT_TRUE(RenderTexture::EnsureSize(target, *offscreen));
  offscreen->set_targetTexture(target);
  offscreen->set_depth(5) ;  // still drawn before the screen camera

  SpriteRenderer* character = AddSprite("Character", {0, 255, 0, 255}, {0, 0, 0}, 20, 20);
  character->gameObject()->SetLayer(8);
  AddSprite("Background", {255, 0, 0, 255}, {0, 0, 1}, kW, kH);
  GameObject* image = GameObject::Create("Image");
  auto* shown = image->AddComponent<SpriteRenderer>();
  // At 10 pixels per unit the 64 x 48 target is 6.4 x 4.8 units, exactly the main camera's view,
  // so its pixels line up with the frame's.
  shown->set_sprite(Sprite::Create("layer", target, {0.5f, 0.5f}, 10.0f));
  // Fading the finished layer gives 0.5 * green + 0.5 * red in the centre, about 128 each. Where
  // the layer is clear, 0 * 0.5 leaves the red at 255.
  shown->set_color({1, 1, 1, 0.5f});
  shown->set_sortingOrder(1);

  auto frame = Frame();
  Color32 centre = frame->GetPixel(32, 24);
  EXPECT_NEAR(centre.r, 128, 3) << "half of the red background";
  EXPECT_NEAR(centre.g, 128, 3) << "half of the green character";
  EXPECT_EQ(frame->GetPixel(4, 4), (Color32{255, 0, 0, 255})) << "the clear layer leaves red";
  ExpectMatchesGolden(*renderer, "golden_offscreen_fade");

  // The same camera size keeps the texture; a new size makes a new one.
  auto kept = target;
  EXPECT_FALSE(RenderTexture::EnsureSize(target, *offscreen));
  EXPECT_EQ(target, kept);
  // A camera with a target takes its size from that target, so it has to be detached before it can
  // follow the resized 32 x 24 frame.
  offscreen->set_targetTexture(nullptr);
  renderer->Resize(32, 24);
  EXPECT_TRUE(RenderTexture::EnsureSize(target, *offscreen));
  EXPECT_EQ(target->width(), 32);
  EXPECT_EQ(target->height(), 24);
}

// A render texture's CPU pixels are made on first use; whichever use comes
// first sees a clear picture of the whole size.
TEST_F(RenderTest, ARenderTexturesPixelsAreClearAndWholeOnFirstUse) {
  const Color32 clear{0, 0, 0, 0};
  const Color32 green{0, 255, 0, 255};
  struct Case {
    const char* name;
    std::function<void(RenderTexture&)> firstUse;
  };
  // Each case gets a fresh texture, so its call really is the first use. The second case takes a
  // const reference to reach pixels() through const access, while the others go through a mutable
  // texture.
  const Case cases[] = {
      {"read one pixel", [&](RenderTexture& t) { EXPECT_EQ(t.GetPixel(5, 3), clear); }},
      {"read the whole picture", [&](const RenderTexture& t) { EXPECT_EQ(t.pixels().size(), 12u * 7u); }},
      {"write one pixel", [&](RenderTexture& t) { t.SetPixel(11, 6, green); }},
      {"copy it", [&](RenderTexture& t) { EXPECT_EQ(Texture(t).pixels().size(), 12u * 7u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTexture texture(12, 7);
    c.firstUse(texture);
    ASSERT_EQ(texture.pixels().size(), 12u * 7u);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 12; ++x) {
        // The write case leaves the last pixel, (11, 6), green. If that pixel is clear instead, it
        // falls through to the check below like the rest.
        if (x == 11 && y == 6 && texture.GetPixel(x, y) == green) continue;
        EXPECT_EQ(texture.GetPixel(x, y), clear) << x << "," << y;
      }
    }
    // Column 12 is one past the last column, 11. Reading there gives the clear colour, not a
    // neighbouring pixel.
    EXPECT_EQ(texture.GetPixel(12, 0), clear) << "outside";
  }
}

TEST_F(RenderTest, PaintersOrderBySortingLayerOrderAndDistance) {
  MakeCamera(kH);
  // The names run from back to front.
  SortingLayers::Set({"Background", "Default", "Front"});
  // Created front to back, drawn back to front by distance.
  AddSprite("Near", {0, 0, 255, 255}, {-1, 0, 0}, 20, 20);
  AddSprite("Far", {255, 255, 0, 255}, {0, 0, 2}, 20, 20);
  // A higher order in the layer beats distance; a later sorting layer beats both.
  SpriteRenderer* ordered = AddSprite("Ordered", {255, 0, 255, 255}, {1.5f, 1, 5}, 10, 10);
  ordered->set_sortingOrder(3);
  SpriteRenderer* front = AddSprite("Front", {0, 255, 255, 255}, {-2, -1.5f, 9}, 10, 10);
  front->set_sortingLayerName("Front");
  // At z = -5 this is the sprite closest to the camera, yet its layer puts it behind the others.
  // It shares columns 32 to 41 and rows 24 to 33 with Far, so (38, 30) shows which one wins, while
  // (48, 40) lies on Back alone.
  SpriteRenderer* back = AddSprite("Back", {0, 0, 0, 255}, {1, -1, -5}, 20, 20);
  back->set_sortingLayerName("Background");

  auto frame = Frame();
  // Near covers columns 12 to 31 and Far 22 to 41, so column 26 is in their overlap. Near was
  // created first, so drawing in creation order would show yellow here.
  EXPECT_EQ(frame->GetPixel(26, 24), (Color32{0, 0, 255, 255})) << "nearer in front";
  EXPECT_EQ(frame->GetPixel(47, 14), (Color32{255, 0, 255, 255})) << "order in layer first";
  EXPECT_EQ(frame->GetPixel(12, 39), (Color32{0, 255, 255, 255})) << "sorting layer first";
  EXPECT_EQ(frame->GetPixel(38, 30), (Color32{255, 255, 0, 255})) << "back layer behind all";
  EXPECT_EQ(frame->GetPixel(48, 40), (Color32{0, 0, 0, 255}));
  ExpectMatchesGolden(*renderer, "golden_painters_order");
  // The layer list is not a member of the fixture, so the test empties it again before it ends.
  SortingLayers::Set({});
}

TEST_F(RenderTest, ASetSizeStretchesTheSpriteAroundItsPivot) {
  MakeCamera(kH);
  // 1 x 1 units of its own, stretched to 4 x 2: 40 x 20 pixels around the centre.
  SpriteRenderer* r = AddSprite("Stretched", {255, 0, 0, 255}, {0, 0, 0});
  r->set_size({4, 2});
  auto frame = Frame();
  const Color32 red{255, 0, 0, 255};
  // The stretched sprite covers columns 12 to 51 and rows 14 to 33. Each edge has one point just
  // inside and one a few pixels outside, so a wrong size or a shifted pivot fails at least one of
  // them.
  const struct {
    int x, y;
    bool inside;
  } points[] = {{13, 24, true}, {51, 24, true}, {32, 15, true}, {32, 33, true},
                {10, 24, false}, {54, 24, false}, {32, 12, false}, {32, 36, false}};
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(frame->GetPixel(p.x, p.y) == red, p.inside);
  }
}

TEST_F(RenderTest, CullingMaskLeavesLayerOut) {
  Camera* camera = MakeCamera(kH);
  camera->set_cullingMask(~(1 << 9));
  AddSprite("Shown", {255, 255, 255, 255}, {-1.5f, 0, 0}, 20, 20);
  SpriteRenderer* hidden = AddSprite("Hidden", {255, 0, 0, 255}, {1.5f, 0, 0}, 20, 20);
  hidden->gameObject()->SetLayer(9);
  // Outside the far plane is left out as well.
  Camera* far = camera;
  far->set_farClipPlane(20);
  // The camera is at z = -10, so this sprite is 25 units away, past the far plane at 20, while
  // those at z = 0 are 10 away. It would cover columns 27 to 36 and rows 4 to 13, which includes
  // the sampled (32, 6).
  AddSprite("BeyondFar", {0, 255, 0, 255}, {0, 1.5f, 15}, 10, 10);

  auto frame = Frame();
  EXPECT_EQ(frame->GetPixel(17, 24), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(frame->GetPixel(47, 24), frame->GetPixel(2, 2)) << "layer 9 is not drawn";
  EXPECT_EQ(frame->GetPixel(32, 6), frame->GetPixel(2, 2)) << "beyond the far plane";
  ExpectMatchesGolden(*renderer, "golden_culling_mask");
}

TEST_F(RenderTest, PropertyBlocksTintRenderersOfOneMaterial) {
  MakeCamera(kH);
  auto material = std::make_shared<Material>("Lanternfall/Character", "character");
  material->set_mainTexture(SolidTexture({255, 255, 255, 255}, 4, 4));
  Color32 white{255, 255, 255, 255};
  MeshRenderer* speaker = AddMesh("Speaker", Quad(-1, -1, 1, 1, white), {-1.5f, 0, 0}, material);
  MeshRenderer* other = AddMesh("Other", Quad(-1, -1, 1, 1, white), {1.5f, 0, 0}, material);
  // Both renderers share one material, so any difference between them has to come from their
  // blocks.
  MaterialPropertyBlock ambient;
  ambient.SetColor("_Color", {1, 0.5f, 0.25f, 1});
  ambient.SetFloat("_Value", 1.0f);
  ambient.SetColor("_Color2", {1, 1, 1, 1});
  speaker->SetPropertyBlock(ambient);
  MaterialPropertyBlock dimmed;
  dimmed.SetColor("_Color", {1, 1, 1, 1});
  dimmed.SetFloat("_Value", 0.0f);
  dimmed.SetColor("_Color2", {0.8f, 0.8f, 0.8f, 0.8f});
  other->SetPropertyBlock(dimmed);

  auto frame = Frame();
  Color32 a = frame->GetPixel(17, 24), b = frame->GetPixel(47, 24);
  // With _Value 1 the light applies in full: 255 * (1, 0.5, 0.25) rounds to 255, 128, 64. The
  // other block has _Value 0, which leaves just _Color2: 255 * 0.8 = 204, with alpha staying at
  // 255 although _Color2 has alpha 0.8.
  EXPECT_EQ(a, (Color32{255, 128, 64, 255}));
  EXPECT_EQ(b, (Color32{204, 204, 204, 255})) << "the non-speaker is dimmed, not see-through";
  EXPECT_TRUE(material->values().FindColor(Shader::PropertyToID("_Color2")) == nullptr)
      << "the shared material is untouched";
  ExpectMatchesGolden(*renderer, "golden_property_blocks");
}

TEST_F(RenderTest, FullScreenFadeAtHalfAlpha) {
  MakeCamera(kH);
  AddSprite("White", {255, 255, 255, 255}, {0, 0, 0}, kW, kH);
  GameObject* go = GameObject::Create("Fade");
  auto* fade = go->AddComponent<ScreenFade>();
  fade->set_color({0, 0, 0, 1});
  fade->set_alpha(0.5f);

  auto frame = Frame();
  Color32 c = frame->GetPixel(10, 10);
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_EQ(c.r, c.g);
  ExpectMatchesGolden(*renderer, "golden_fade_half");

  // Only the fade alpha counts: a colour alpha of 0.5 draws the same.
  fade->set_color({0, 0, 0, 0.5f});
  EXPECT_EQ(Frame()->GetPixel(10, 10), c);
  // A texture instead of plain white is tinted the same way.
  fade->set_color({1, 1, 1, 1});
  fade->set_alpha(1.0f);
  fade->set_texture(SolidTexture({0, 0, 255, 255}, 2, 2));
  EXPECT_EQ(Frame()->GetPixel(10, 10), (Color32{0, 0, 255, 255}));
  // The fade covered the frame in solid blue, so the white sprite showing again proves that a
  // disabled fade draws nothing.
  go->GetComponent<ScreenFade>()->SetEnabled(false);
  EXPECT_EQ(Frame()->GetPixel(10, 10), (Color32{255, 255, 255, 255}));
}

class Overlay : public Component, public GuiListener {
 public:
  Overlay(Color32 c, int depth) : color(c), depth(depth) {}
  void OnGUI() override {
    // GUI::depth is shared state, so it is set before the draw call it should apply to. The
    // right-hand side is this object's own member of the same name.
    GUI::depth = depth;
    GUI::DrawTexture(0, 0, 32, 48, SolidTexture(color, 1, 1));
  }
  Color32 color;
  int depth;
};

TEST_F(RenderTest, GuiPassDrawsLowerDepthInFront) {
  MakeCamera(kH);
  // Both overlays fill the same left half of the frame. The one with the lower depth is created
  // first, so creation order alone would leave green on top.
  GameObject::Create("A")->AddComponent<Overlay>(Color32{255, 0, 0, 255}, -1000);
  GameObject::Create("B")->AddComponent<Overlay>(Color32{0, 255, 0, 255}, 0);
  auto frame = Frame();
  EXPECT_EQ(frame->GetPixel(5, 5), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(frame->GetPixel(40, 5), frame->GetPixel(63, 47)) << "only the given rectangle";
  // Outside the pass nothing is recorded.
  GUI::DrawTexture(0, 0, 10, 10, nullptr);
  // The pass yields one entry for each overlay's DrawTexture call. A third entry would mean that
  // the call made outside the pass had been kept.
  EXPECT_TRUE(GUI::RunPass().size() == 2u);
}

TEST_F(RenderTest, BlurSoftensEdgesWhileEnabled) {
  Camera* camera = MakeCamera(kH, "Camera", {0, 0, 0, 1});
  // The sprite covers columns 0 to 31 over a black background, which puts a hard vertical edge
  // between columns 31 and 32.
  AddSprite("Half", {255, 255, 255, 255}, {-1.6f, 0, 0}, 32, kH);
  auto* blur = camera->gameObject()->AddComponent<BlurEffect>();
  blur->set_blurSize(3);
  blur->set_blurIterations(2);
  blur->set_downsample(1);
  auto blurred = Frame();
  int middle = blurred->GetPixel(32, 24).r;
  EXPECT_GT(middle, 40) << "light spills over the edge";
  EXPECT_LT(middle, 215);
  EXPECT_GT(blurred->GetPixel(2, 24).r, 200) << "far from the edge stays light";
  EXPECT_LT(blurred->GetPixel(61, 24).r, 50);

  blur->SetEnabled(false);
  auto sharp = Frame();
  // With the blur off, the two columns beside the edge are pure white and pure black again, so the
  // softening came from the effect and not from how the sprite is drawn.
  EXPECT_EQ(sharp->GetPixel(31, 24).r, 255);
  EXPECT_EQ(sharp->GetPixel(32, 24).r, 0);
}

TEST_F(RenderTest, ZeroSizeDrawsNothingAndKeepsAspect) {
  Camera* camera = MakeCamera(kH);
  AddSprite("White", {255, 255, 255, 255}, {0, 0, 0}, 20, 20);
  float aspect = camera->aspect();
  EXPECT_FLOAT_EQ(aspect, 64.0f / 48.0f);
  // A height of 0 would make the aspect 0 / 0. The camera keeps its last valid aspect, 64 / 48,
  // which also keeps the viewport conversion below finite.
  renderer->Resize(0, 0);
  renderer->Render();
  EXPECT_EQ(Screen::width(), 0);
  EXPECT_FLOAT_EQ(camera->aspect(), aspect) << "a minimised window keeps the aspect";
  Vector3 p = camera->ViewportToWorldPoint({1, 1, 10});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_EQ(renderer->ReadPixels()->width(), 0);

  // A render texture of size 0 is not drawn into, and no texture is made for a zero camera.
  auto empty = std::make_shared<RenderTexture>(0, 0);
  // The camera now reports the target's size, 0, and its aspect still holds.
  camera->set_targetTexture(empty);
  EXPECT_EQ(camera->pixelWidth(), 0);
  EXPECT_FLOAT_EQ(camera->aspect(), aspect);
  std::shared_ptr<RenderTexture> none;
  EXPECT_FALSE(RenderTexture::EnsureSize(none, *camera));
  EXPECT_EQ(none, nullptr);
  renderer->Resize(kW, kH);
  // The camera still targets the 0 x 0 texture here, so this render has to get through with
  // nothing to draw into. No pixel is checked.
  renderer->Render();
}

TEST_F(RenderTest, ViewportAndScreenPoints) {
  Camera* camera = MakeCamera(kH);
  camera->transform()->SetPosition({2, 1, -10});
  // Half the view is 2.4 units high and 2.4 * 64 / 48 = 3.2 wide, around the camera at (2, 1).
  // Viewport z is the distance from the camera at z = -10, so 10 gives world z 0 and 5 gives -5.
  // The view is orthographic, so x and y don't depend on it.
  struct Case {
    const char* name;
    Vector3 viewport;
    Vector3 world;
  } cases[] = {
      {"centre", {0.5f, 0.5f, 10}, {2, 1, 0}},
      {"bottom left", {0, 0, 10}, {2 - 3.2f, 1 - 2.4f, 0}},
      {"top right", {1, 1, 5}, {2 + 3.2f, 1 + 2.4f, -5}},
  };
  for (const Case& c : cases) {
    Vector3 w = camera->ViewportToWorldPoint(c.viewport);
    EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.name;
    EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.name;
    EXPECT_NEAR(w.z, c.world.z, 1e-4) << c.name;
    Vector3 back = camera->WorldToViewportPoint(w);
    EXPECT_NEAR(back.x, c.viewport.x, 1e-4) << c.name;
    EXPECT_NEAR(back.y, c.viewport.y, 1e-4) << c.name;
  }
  // The point is straight ahead of the camera, so it falls on the middle of the 64 x 48 frame, in
  // pixels rather than in the 0 to 1 viewport range.
  Vector3 s = camera->WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(s.x, 32, 1e-3);
  EXPECT_NEAR(s.y, 24, 1e-3);
  EXPECT_EQ(Camera::main(), nullptr);
  camera->SetMain(true);
  EXPECT_EQ(Camera::main(), camera);
  // The camera is still marked as main at this point; being disabled is enough to drop it from the
  // lookup.
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr) << "a disabled camera is not the main one";
}

TEST_F(RenderTest, UndecodableTextureLogsAndDrawsWhite) {
  // Undecodable bytes give a 1 x 1 white texture that keeps its name, not null, so a caller can
  // draw the result as it is. Empty input ends the same way.
  auto bad = TextureLoader::Decode({'n', 'o', 't', 'p', 'n', 'g'}, "broken");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture \"broken\" could not be decoded"));
  ASSERT_EQ(bad->width(), 1);
  EXPECT_EQ(bad->GetPixel(0, 0), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(bad->name(), "broken");
  auto empty = TextureLoader::Decode({}, "empty");
  EXPECT_EQ(empty->GetPixel(0, 0), (Color32{255, 255, 255, 255}));

  // A written picture reads back the same.
  test::TempDir dir;
  auto t = std::make_shared<Texture>(3, 2, "t");
  t->SetPixel(0, 0, {1, 2, 3, 255});
  // The half transparent pixel would come back with other values if saving or loading multiplied
  // the colour by its alpha.
  t->SetPixel(2, 1, {200, 100, 50, 128});
  std::string path = (dir.path() / "t.png").string();
  ASSERT_TRUE(TextureLoader::SavePng(*t, path));
  auto read = TextureLoader::Decode(test::ReadBytes(path), "t");
  EXPECT_EQ(read->width(), 3);
  EXPECT_EQ(read->pixels(), t->pixels());
}

TEST_F(RenderTest, MeshWithBadIndicesSkipsThoseTriangles) {
  MakeCamera(kH);
  auto mesh = Quad(-1, -1, 1, 1, {255, 255, 255, 255});
  mesh->SetTriangles({0, 1, 2, 2, 3, 9, 0});  // the second triangle and the tail are bad
  AddMesh("Mesh", mesh, {0, 0, 0});
  auto frame = Frame();
  // The quad covers columns 22 to 41 and rows 14 to 33. Triangle 0, 1, 2 is its upper left half,
  // which holds (28, 20). Index 9 is past the four vertices, so the lower right half with (36, 28)
  // stays background, and the single trailing index makes no triangle.
  EXPECT_EQ(frame->GetPixel(28, 20), (Color32{255, 255, 255, 255})) << "the good triangle";
  EXPECT_EQ(frame->GetPixel(36, 28), frame->GetPixel(2, 2)) << "the bad one is left out";
}

TEST(WindowRenderTest, WindowDrawsTheSameFrame) {
  // SDL's dummy video driver gives a window without a display.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine engine;
  auto window = SdlRenderer::CreateWindow("test", kW, kH);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->headless());
  EXPECT_EQ(Screen::width(), kW);
  MakeCamera(kH);
  GameObject* go = GameObject::Create("White");
  go->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite({255, 255, 255, 255}));
  window->Render();
  // The pixels are read before Present because SDL treats the back buffer's content as invalid
  // once it has been presented.
  auto frame = window->ReadPixels();
  window->Present();
  EXPECT_EQ(frame->GetPixel(32, 24), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(frame->GetPixel(2, 2), (Color32{128, 128, 128, 255}));
}

TEST(ShaderTest, CharacterShaderCombinesAmbientAndOwnColour) {
  const Shader* character = Shader::Find("Lanternfall/Character");
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(Shader::Find("Nope"), nullptr);
  EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::PropertyToID("_Color"));
  EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_Color2"));
  // The expected tint is white moved towards the ambient colour by the value, clamped to 1 at the
  // top, then multiplied by the own colour, with alpha 1. Half brightness with red 0.2 gives 1 +
  // (0.2 - 1) * 0.5 = 0.6; "both" gives 0.5 * 0.8 = 0.4.
  struct Case {
    const char* name;
    Color ambient;
    float value;
    Color self;
    Color expected;
  } cases[] = {
      {"no location: white, 0", {1, 1, 1, 1}, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"brightness 0 ignores the light", {0.2f, 0.4f, 0.6f, 1}, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"full brightness takes the light", {0.2f, 0.4f, 0.6f, 1}, 1, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 1}},
      {"half brightness", {0.2f, 0.4f, 0.6f, 1}, 0.5f, {1, 1, 1, 1}, {0.6f, 0.7f, 0.8f, 1}},
      {"brightness above 1 is clamped", {0.5f, 0.5f, 0.5f, 1}, 3, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}},
      {"non-speaker dims", {1, 1, 1, 1}, 0, {0.8f, 0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f, 1}},
      {"both", {0.5f, 1, 1, 1}, 1, {0.8f, 0.8f, 0.8f, 0.8f}, {0.4f, 0.8f, 0.8f, 1}},
  };
  Material material(character);
  for (const Case& c : cases) {
    MaterialPropertyBlock block;
    block.SetColor("_Color", c.ambient);
    block.SetFloat("_Value", c.value);
    block.SetColor("_Color2", c.self);
    Color t = character->Tint(material.values(), &block);
    EXPECT_NEAR(t.r, c.expected.r, 1e-5) << c.name;
    EXPECT_NEAR(t.g, c.expected.g, 1e-5) << c.name;
    EXPECT_NEAR(t.b, c.expected.b, 1e-5) << c.name;
    EXPECT_NEAR(t.a, c.expected.a, 1e-5) << c.name;
  }
  // The block wins over the material; the material fills what the block lacks.
  material.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  material.SetFloat("_Value", 1.0f);
  MaterialPropertyBlock own;
  own.SetColor("_Color2", {0.5f, 0.5f, 0.5f, 1});
  // The material supplies the light, 0.5 at full value, and the block the own colour, 0.5, which
  // makes 0.25. With no block the own colour counts as white, so the next line gets 0.5.
  EXPECT_NEAR(character->Tint(material.values(), &own).r, 0.25f, 1e-5);
  EXPECT_NEAR(character->Tint(material.values(), nullptr).r, 0.5f, 1e-5);
}

// A picture-sized background: a large texture on a sprite larger than the
// frame, drawn straight or into the blur picture. Each texel's colour encodes
// its column and row (a gradient, which a blur leaves as it is), so every
// sampled pixel must show the texel under it.
class LargeSpriteRenderTest : public ::testing::TestWithParam<bool> {};

TEST_P(LargeSpriteRenderTest, FullScreenPictureShowsTheTexelsUnderEachPixel) {
  const bool blurred = GetParam();
  Engine engine;
  constexpr int kFrameW = 1136, kFrameH = 640;
  auto renderer = SdlRenderer::CreateHeadless(kFrameW, kFrameH);
  ASSERT_TRUE(renderer);
  constexpr int kTexW = 1920, kTexH = 1080;
  auto texture = std::make_shared<Texture>(kTexW, kTexH, "picture");
  // Red climbs from 0 to 255 over the 1920 columns and green over the 1080 rows, so one step is
  // about 7.5 columns or 4.2 rows. The tolerance of 4 below therefore allows a shift of roughly 30
  // columns or 17 rows.
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x)
      texture->SetPixel(x, y, {static_cast<uint8_t>(x * 255 / (kTexW - 1)), static_cast<uint8_t>(y * 255 / (kTexH - 1)),
                               128, 255});
  texture->MarkChanged();
  // 100 pixels per unit and a camera 10 units high: the sprite overhangs every edge.
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform()->SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>()->set_orthographicSize(5);
  if (blurred) {
    auto* blur = cameraObject->AddComponent<BlurEffect>();
    blur->set_blurSize(1);
    blur->set_blurIterations(1);
    blur->set_downsample(1);
  }
  GameObject* go = GameObject::Create("Picture");
  go->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create("picture", texture, {0.5f, 0.5f}, 100.0f));
  renderer->Render();
  auto frame = renderer->ReadPixels();
  // The view is 10 units high, and 10 units hold 1000 texels at 100 per unit, so a texel is 0.64
  // pixels wide and the picture is drawn smaller than its own size.
  const float pixelsPerTexel = kFrameH / 1000.0f;
  for (int py : {5, 160, 320, 480, 634}) {
    for (int px : {5, 300, 568, 840, 1130}) {
      // Frame and texture rows both run top down.
      const float tx = kTexW / 2.0f + (px + 0.5f - kFrameW / 2.0f) / pixelsPerTexel;
      // Adding 0.5 takes the middle of the pixel, and the distance from the frame's centre is then
      // scaled to texels. For column 5 that is 960 + (5.5 - 568) / 0.64 = 81.1, so texel column
      // 81; for row 5 it is 540 + (5.5 - 320) / 0.64 = 48.6, so row 48. The sampled points all
      // stay inside the texture.
      const float ty = kTexH / 2.0f + (py + 0.5f - kFrameH / 2.0f) / pixelsPerTexel;
      const Color32 want = texture->GetPixel(static_cast<int>(tx), static_cast<int>(ty));
      const Color32 got = frame->GetPixel(px, py);
      EXPECT_NEAR(got.r, want.r, 4) << "pixel " << px << "," << py;
      EXPECT_NEAR(got.g, want.g, 4) << "pixel " << px << "," << py;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, LargeSpriteRenderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Gives the two runs readable name endings in place of gtest's default
                           // index.
                           return std::string(info.param ? "Blurred" : "Straight");
                         });

}  // namespace
}  // namespace engine
