/*
 * Runs the screen effects on a small virtual screen and checks them through their state, their
 * meshes and, for the frame and the cut-out, the rendered pixels. The fixtures share one pattern:
 * SetUp builds the objects, a test changes a setting or feeds a touch, and h.Step() runs the frame
 * in which the component reacts. Expectations before a Step therefore see the old state. Dirty
 * flags are cleared by fetching the mesh, so tests fetch it first when they want to see who marks
 * it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector4.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Touch.h"
#include "engine/render/Material.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "foundation/util/device/GameInputManager.h"
#include "foundation/util/events/EventCenter.h"
#include "ui/effects/LayoutElementFitter.h"
#include "ui/effects/RectFrame.h"
#include "ui/effects/ScreenArea.h"
#include "ui/effects/ScreenTouchEffectAutoDestroy.h"
#include "ui/effects/ScreenTouchSystem.h"
#include "ui/effects/SetCutoutMaskByUI.h"

namespace {

using namespace Lanternfall::UI;
using engine::Color32;
using engine::GameObject;
using engine::Vector2;

// The screen's centre is (100, 60); the pixel probes below are worked out from it.
constexpr int kW = 200, kH = 120;

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() : h(engine, kW, kH) {}

  // Renders the screen headless; saved as a PNG when EFFECTS_PICTURE_DIR names a folder.
  std::shared_ptr<engine::Texture> Picture(const std::string& name) {
    // Without a renderer this records a failure and returns null, so callers stop with ASSERT_TRUE
    // before reading pixels.
    auto renderer = engine::SdlRenderer::CreateHeadless(kW, kH);
    EXPECT_TRUE(renderer);
    if (!renderer) return nullptr;
    renderer->Render();
    if (const char* dir = std::getenv("EFFECTS_PICTURE_DIR")) renderer->SavePng(std::string(dir) + "/" + name + ".png");
    return renderer->ReadPixels();
  }

  // The order is needed: the harness takes the engine by reference, and the canvas is created by
  // its initializer once both exist.
  engine::Engine engine;
  engine::ScreenHarness h;
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
};

// ---- RectFrame ----

class RectFrameTest : public EffectsTest {
 protected:
  void SetUp() override {
    // An 80 by 40 panel in the middle of the screen reaches from -40 to 40 and from -20 to 20 in
    // its own coordinates. The frame's own size of 10 by 10 plays no part in the expected meshes.
    parent = engine::UIFactory::CreateImage("Panel", canvas->transform(), {80, 40}, {0, 0, 1, 1});
    frame = engine::UIFactory::CreateRect("Frame", parent->transform(), {10, 10})->gameObject()->AddComponent<RectFrame>();
    h.Step();
  }
  engine::Image* parent = nullptr;
  RectFrame* frame = nullptr;
};

TEST_F(RectFrameTest, DrawsARingAroundTheParent) {
  frame->setEffectColor({1, 0, 0, 1});
  frame->setEffectDistance({6, 4});
  h.Step();
  auto picture = Picture("rect-frame");
  ASSERT_TRUE(picture);
  // The panel spans x 60..140 and y 40..80 (from the top); the ring 6 wider and 4 taller on each side.
  struct Probe {
    const char* where;
    int x, y;
    Color32 expected;
  };
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
  // With distance {6, 4} the ring's outer edge is x 54..146 and y 36..84. So x 57 lies in the left
  // band (54..60) and x 52 is past it; likewise y 38 is in the top band (36..40) and y 34 is not.
  // Blue at the centre shows that the ring leaves the panel uncovered.
  for (const Probe& p : std::vector<Probe>{{"inside the panel", 100, 60, blue},
                                           {"left band", 57, 60, red},
                                           {"right band", 142, 60, red},
                                           {"top band", 100, 38, red},
                                           {"bottom band", 100, 82, red},
                                           {"corner", 55, 37, red},
                                           {"past the left band", 52, 60, black},
                                           {"past the top band", 100, 34, black}}) {
    SCOPED_TRACE(p.where);
    EXPECT_EQ(picture->GetPixel(p.x, p.y), p.expected);
  }
}

TEST_F(RectFrameTest, MeshFollowsTheSettingsAndTheParentAlpha) {
  frame->setEffectDistance({5, 10});
  frame->setEffectColor({0, 1, 0, 1});
  parent->SetColor({0, 0, 1, 0.5f});
  const auto& mesh = frame->GetMesh();
  ASSERT_EQ(mesh.size(), 1u);
  // Four inner and four outer corners make 8 vertices; each of the four sides is two triangles,
  // giving 4 x 2 x 3 = 24 indices.
  ASSERT_EQ(mesh[0].vertices.size(), 8u);
  ASSERT_EQ(mesh[0].indices.size(), 24u);
  EXPECT_EQ(mesh[0].vertices[0].color, (Color32{0, 255, 0, 127})) << "alpha 0.5 x 255, truncated";
  // Inner corner 0 at the parent's lower-left, outer corner 6 past the upper-right.
  EXPECT_EQ(mesh[0].vertices[0].position.x, -40.0f);
  EXPECT_EQ(mesh[0].vertices[0].position.y, -20.0f);
  // The outer corner is the parent's corner plus the distance: 40 + 5 = 45 and 20 + 10 = 30.
  EXPECT_EQ(mesh[0].vertices[6].position.x, 45.0f);
  EXPECT_EQ(mesh[0].vertices[6].position.y, 30.0f);
  // Texture coordinates are inset by the distance as a share of the parent's size: 5 / 80 = 0.0625
  // from the left, and 1 - 10 / 40 = 0.75 at the top.
  EXPECT_FLOAT_EQ(mesh[0].vertices[0].uv.x, 5.0f / 80);
  EXPECT_FLOAT_EQ(mesh[0].vertices[2].uv.y, 1 - 10.0f / 40);

  // With the parent's alpha left out, the effect colour's own alpha of 1 gives 255 although the
  // panel is still half transparent.
  frame->setUseGraphicAlpha(false);
  EXPECT_EQ(frame->GetMesh()[0].vertices[0].color, (Color32{0, 255, 0, 255}));
}

TEST_F(RectFrameTest, DistanceIsLimitedAndAnUnchangedOneRebuildsNothing) {
  frame->GetMesh();
  // Each axis is clamped to -600..600 on its own, keeping its sign.
  frame->setEffectDistance({700, -900});
  EXPECT_EQ(frame->effectDistance(), (Vector2{600, -600}));
  EXPECT_TRUE(frame->verticesDirty());
  frame->GetMesh();
  frame->setEffectDistance({600, -600});
  // The comparison comes after the clamp: {601, -601} becomes the stored {600, -600}, so it counts
  // as unchanged.
  frame->setEffectDistance({601, -601});
  EXPECT_FALSE(frame->verticesDirty());
  frame->setEffectColor({0, 0, 0, 1});
  EXPECT_TRUE(frame->verticesDirty()) << "a colour always marks the mesh";
}

TEST_F(RectFrameTest, AParentThatGrowsOrFadesRebuildsInTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(engine::Image*)> change;
    bool rebuilds;
  };
  for (const Case& c : std::vector<Case>{
           {"nothing changes", [](engine::Image*) {}, false},
           {"one pixel wider", [](engine::Image* p) { p->rectTransform()->SetSizeDelta({81, 40}); }, true},
           {"one pixel taller", [](engine::Image* p) { p->rectTransform()->SetSizeDelta({80, 41}); }, true},
           {"fades", [](engine::Image* p) { p->SetColor({0, 0, 1, 0.9f}); }, true},
       }) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same opaque 80 by 40 panel. Going back to it is itself a change
    // after the previous case, so frames run until the frame has noticed it, and only then does
    // GetMesh clear the flag. Without this, "nothing changes" would depend on the order of the
    // cases.
    parent->rectTransform()->SetSizeDelta({80, 40});
    parent->SetColor({0, 0, 1, 1});
    h.Step(2);
    frame->GetMesh();
    c.change(parent);
    // The parent's own setters mark the parent, not the frame.
    EXPECT_FALSE(frame->verticesDirty());
    // The frame compares its parent's size and alpha with what it last saw during the frame
    // update, so the flag can only appear after this Step.
    h.Step();
    EXPECT_EQ(frame->verticesDirty(), c.rebuilds);
  }
}

TEST_F(RectFrameTest, FollowsANewParent) {
  auto* other = engine::UIFactory::CreateImage("Other", canvas->transform(), {20, 30});
  frame->transform()->SetParent(other->transform(), false);
  h.Step();
  EXPECT_EQ(frame->parentGraphic(), other);
  // Half of the new parent's width of 20, which proves that the mesh is measured from it and no
  // longer from the 80 wide panel.
  EXPECT_EQ(frame->GetMesh()[0].vertices[0].position.x, -10.0f);
  // Under an object without a graphic it draws nothing.
  auto* bare = engine::UIFactory::CreateRect("Bare", canvas->transform());
  frame->transform()->SetParent(bare, false);
  h.Step();
  EXPECT_EQ(frame->parentGraphic(), nullptr);
  EXPECT_TRUE(frame->GetMesh().empty());
}

// ---- Touch feedback ----

class TouchTest : public EffectsTest {
 protected:
  void SetUp() override {
    // The touch system gets its touches as events from this manager, so it has to exist before a
    // test sends one.
    GameObject::Create("Input")->AddComponent<Framework::Utils::GameInputManager>();
    press = Template("Press", true);
    trail = Template("Trail", true);
    auto* root = GameObject::Create("Touches");
    system = root->AddComponent<ScreenTouchSystem>();
    // Effects are created under the anchor, which has no other children, so counting the children
    // counts the live effects.
    system->anchor = root->transform();
    system->pressEffectTemplate = press;
    system->moveEffectTemplate = trail;
    h.Step();
  }
  GameObject* Template(const std::string& name, bool autoDestroy) {
    GameObject* t = GameObject::CreateTemplate(name);
    if (autoDestroy) {
      auto* d = t->AddComponent<ScreenTouchEffectAutoDestroy>();
      // The timing tests rest on these two values: an effect lives at least 1 second and stays at
      // least 0.3 seconds after its finger lifts.
      d->lifeTime = 1.0f;
      d->destroyWaittingTime = 0.3f;
    }
    return t;
  }
  GameObject* Live(const std::string& name) const {
    for (engine::Transform* child : system->anchor->children())
      if (child->gameObject()->name().rfind(name, 0) == 0) return child->gameObject();
    return nullptr;
  }
  int Count() const { return static_cast<int>(system->anchor->children().size()); }

  GameObject* press = nullptr;
  GameObject* trail = nullptr;
  ScreenTouchSystem* system = nullptr;
};

TEST_F(TouchTest, EffectsPlayTheirLifeAndLingerAfterTheLift) {
  struct Case {
    const char* name;
    double heldSeconds;
    double goneAfter;  // seconds after the lift
  };
  // An effect goes at the later of two moments: the end of its life, or the lift plus the linger
  // time. Held 0.1 s, that is max(1.0, 0.1 + 0.3) = 1.0, so 0.9 after the lift; held 2 s, it is
  // max(1.0, 2.3) = 2.3, so 0.3 after it.
  for (const Case& c : std::vector<Case>{{"a short tap plays out its life", 0.1, 0.9}, {"a long press lingers", 2.0, 0.3}}) {
    SCOPED_TRACE(c.name);
    h.Touch(1, engine::TouchPhase::Began, {30, 40});
    h.Step();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Live("Press")->transform()->localPosition(), (engine::Vector3{30, 40, 0}));
    // One frame of 1/60 s is held back because the Step that delivers the lift takes it.
    h.StepSeconds(c.heldSeconds - 1.0 / 60);
    h.Touch(1, engine::TouchPhase::Ended, {30, 40});
    h.Step();
    // The maps let go of a finger's effects at the lift, while the objects play on by themselves.
    EXPECT_TRUE(system->pressEffects.empty());
    EXPECT_TRUE(system->moveEffects.empty());
    // The two checks bracket the expected moment, 0.06 s before it and 0.04 s after it, which
    // leaves room for whole frames.
    h.StepSeconds(c.goneAfter - 0.06);
    EXPECT_EQ(Count(), 2) << "still playing";
    h.StepSeconds(0.1);
    EXPECT_EQ(Count(), 0);
  }
}

TEST_F(TouchTest, FingersHaveTheirOwnEffects) {
  h.Touch(1, engine::TouchPhase::Began, {10, 10});
  h.Touch(2, engine::TouchPhase::Began, {100, 50});
  h.Step();
  // Each finger gets a press and a trail, kept in the two maps under its finger id.
  ASSERT_EQ(Count(), 4);
  GameObject* trail1 = system->moveEffects.at(1).Get();
  GameObject* trail2 = system->moveEffects.at(2).Get();
  GameObject* press2 = system->pressEffects.at(2).Get();
  h.Touch(2, engine::TouchPhase::Moved, {120, 60}, {20, 10});
  h.Step();
  EXPECT_EQ(trail2->transform()->localPosition(), (engine::Vector3{120, 60, 0}));
  EXPECT_EQ(press2->transform()->localPosition(), (engine::Vector3{100, 50, 0})) << "the press stays where it began";
  EXPECT_EQ(trail1->transform()->localPosition(), (engine::Vector3{10, 10, 0}));

  h.Touch(1, engine::TouchPhase::Ended, {10, 10});
  h.Step();
  EXPECT_EQ(system->pressEffects.count(1), 0u);
  EXPECT_EQ(system->pressEffects.count(2), 1u);
  // This is longer than the 1 second life, so finger 2's pair is kept only because that finger is
  // still down.
  h.StepSeconds(1.5);
  EXPECT_EQ(Count(), 2) << "only finger 1's effects went";
}

TEST_F(TouchTest, EffectsWithoutAutoDestroyStay) {
  system->pressEffectTemplate = Template("Plain", false);
  h.Touch(3, engine::TouchPhase::Began, {5, 5});
  h.Step();
  h.Touch(3, engine::TouchPhase::Ended, {5, 5});
  h.Step();
  h.StepSeconds(3);
  // Only the press template was swapped; the trail still destroys itself, which leaves one object.
  EXPECT_EQ(Count(), 1);
  EXPECT_NE(Live("Plain"), nullptr);
}

TEST_F(TouchTest, AFingerDownAgainReleasesItsOldEffects) {
  // A cancelled touch publishes no lift.
  h.Touch(1, engine::TouchPhase::Began, {10, 10});
  h.Step();
  h.Touch(1, engine::TouchPhase::Canceled, {10, 10});
  h.Step();
  h.Touch(1, engine::TouchPhase::Began, {60, 60});
  h.Step();
  // The old pair is still playing next to the new one. The maps hold one effect per finger, so the
  // second touch replaces the entries and the first pair is released as if lifted.
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(system->moveEffects.at(1)->transform()->localPosition(), (engine::Vector3{60, 60, 0}));
  h.StepSeconds(1.2);
  EXPECT_EQ(Count(), 2) << "the first pair went, the second stays while held";
}

TEST_F(TouchTest, ADisabledSystemHearsNoTouches) {
  system->SetEnabled(false);
  h.Touch(1, engine::TouchPhase::Began, {10, 10});
  h.Step();
  EXPECT_EQ(Count(), 0);
  system->SetEnabled(true);
  h.Touch(1, engine::TouchPhase::Began, {10, 10});
  h.Step();
  EXPECT_EQ(Count(), 2);
  // Destroying the object must also take its handlers out of the global event centre, which
  // outlives it; a handler left there would be called on a destroyed object.
  engine::Object::Destroy(system->gameObject());
  h.Step();
  using Down = Framework::Utils::GameInputManager::GameTouchInputDown;
  EXPECT_EQ(Vantorel::Events::EventCenter::Instance().HandlerCount<Down>(), 0u);
}

// ---- Cut-out mask ----

// A dark blue overlay with a round hole over a red screen; the hole follows a
// popup group (a sibling of the overlay) that zooms and fades.
class CutoutTest : public EffectsTest {
 protected:
  void SetUp() override {
    // Sorting order -1 puts the red canvas behind the overlay, so red shows only where the overlay
    // is cut.
    auto* back = engine::UIFactory::CreateCanvas("Background", -1);
    engine::UIFactory::CreateImage("Red", back->transform(), {kW, kH}, {1, 0, 0, 1});
    overlay = engine::UIFactory::CreateImage("Overlay", canvas->transform(), {0, 0}, {0, 0, 0.5f, 1});
    // Anchors in opposite corners with a size delta of zero stretch the overlay over the whole
    // canvas.
    overlay->rectTransform()->SetAnchors({0, 0}, {1, 1});
    overlay->rectTransform()->SetSizeDelta({0, 0});
    group = engine::UIFactory::CreateRect("Popup", canvas->transform(), {50, 30})->gameObject()->AddComponent<engine::CanvasGroup>();
    // The hole's radius is an eighth of the mask's width and height.
    auto mask = std::make_shared<engine::Texture>(64, 64, "hole");
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        mask->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::hypot(x - 31.5, y - 31.5) < 8 ? 255 : 0)});
    auto material = std::make_shared<engine::Material>("UI/CutoutMask", "Cutout");
    material->SetTexture("_CutoutMask", mask);
    overlay->SetMaterial(material);
    cutout = overlay->gameObject()->AddComponent<SetCutoutMaskByUI>();
    cutout->image = overlay;
    cutout->canvasGroup = group;
    h.Step();
  }
  // x and y hold the mask's tiling, z and w its offset.
  engine::Vector4 St() const { return cutout->mat->GetVector("_CutoutMask_ST"); }
  bool InHole(const std::shared_ptr<engine::Texture>& picture, int x, int y) {
    const Color32 c = picture->GetPixel(x, y);
    // The untouched overlay's blue of 0.5 is stored as 128. Another colour must be nearly pure red
    // or the probe fails, so this does not suit a half-faded hole.
    if (c == (Color32{0, 0, 128, 255})) return false;
    EXPECT_GT(c.r, 200) << x << "," << y << " is neither overlay nor hole";
    return true;
  }

  engine::CanvasGroup* group = nullptr;
  engine::Image* overlay = nullptr;
  SetCutoutMaskByUI* cutout = nullptr;
};

TEST_F(CutoutTest, MaskValuesInvertTheGroupsScale) {
  ASSERT_EQ(cutout->mat, overlay->materialForRendering()) << "taken at creation";
  struct Case {
    const char* name;
    engine::Vector3 scale;
    float alpha;
    engine::Vector4 st;
  };
  // Tiling is 1 / scale and the offset is (1 - tiling) / 2, which keeps the mask's centre in
  // place. Scale 2 gives 0.5 and 0.25, and 0.5 x 0.5 + 0.25 is again 0.5; scale 4 gives 0.25 and
  // 0.375; scale 0.5 gives 2 and -0.5.
  for (const Case& c : std::vector<Case>{{"scaled to 2", {2, 2, 1}, 0.5f, {0.5f, 0.5f, 0.25f, 0.25f}},
                                         {"scale 1", {1, 1, 1}, 1.0f, {1, 1, 0, 0}},
                                         {"wide", {4, 0.5f, 1}, 0.25f, {0.25f, 2, 0.375f, -0.5f}}}) {
    SCOPED_TRACE(c.name);
    group->transform()->SetLocalScale(c.scale);
    group->SetAlpha(c.alpha);
    // Clears the dirty flag, so that the check at the end sees a mark made during the Step.
    overlay->GetMesh();
    h.Step();
    EXPECT_FLOAT_EQ(St().x, c.st.x);
    EXPECT_FLOAT_EQ(St().y, c.st.y);
    EXPECT_FLOAT_EQ(St().z, c.st.z);
    EXPECT_FLOAT_EQ(St().w, c.st.w);
    EXPECT_FLOAT_EQ(cutout->mat->GetFloat("_CutoutMaskAlpha"), c.alpha);
    EXPECT_TRUE(overlay->verticesDirty()) << "the image is told its material changed";
  }
  // Shrunk to nothing, nothing is cut.
  group->transform()->SetLocalScale({0, 0, 1});
  h.Step();
  // A scale of 0 has no inverse, so the tiling keeps the last case's 0.25 and the mask's alpha is
  // set to 0 instead, although the group's own alpha is still 0.25.
  EXPECT_FLOAT_EQ(St().x, 0.25f);
  EXPECT_FLOAT_EQ(cutout->mat->GetFloat("_CutoutMaskAlpha"), 0.0f);
}

TEST_F(CutoutTest, TheHoleZoomsAndFadesWithTheGroup) {
  struct Probe {
    int x, y;
    bool inHole;
  };
  struct Case {
    const char* name;
    float scale, alpha;
    std::vector<Probe> probes;
  };
  // At scale 1 the hole is 25 by 15 pixels in radius on this screen; at 2, twice that.
  for (const Case& c : std::vector<Case>{
           {"scale 1", 1, 1, {{100, 60, true}, {120, 60, true}, {80, 60, true}, {100, 71, true}, {130, 60, false},
                              {70, 60, false}, {100, 79, false}, {100, 41, false}, {10, 10, false}}},
           {"scale 2", 2, 1, {{100, 60, true}, {140, 60, true}, {60, 60, true}, {100, 85, true}, {160, 60, false},
                              {40, 60, false}, {100, 98, false}, {10, 10, false}}},
           {"faded out", 1, 0, {{100, 60, false}, {120, 60, false}}},
       }) {
    SCOPED_TRACE(c.name);
    group->transform()->SetLocalScale({c.scale, c.scale, 1});
    group->SetAlpha(c.alpha);
    h.Step();
    auto picture = Picture(std::string("cutout-") + c.name);
    ASSERT_TRUE(picture);
    // At scale 1, (120, 60) is 20 from the centre and inside the radius of 25, while (130, 60) at
    // 30 is outside. At scale 2 the radii are 50 and 30, so (140, 60) is inside and (160, 60) is
    // not. With alpha 0 even the centre shows the overlay.
    for (const Probe& p : c.probes) EXPECT_EQ(InHole(picture, p.x, p.y), p.inHole) << p.x << "," << p.y;
  }
  // Half faded: the hole shows the red screen through half the overlay.
  group->transform()->SetLocalScale({1, 1, 1});
  group->SetAlpha(0.5f);
  h.Step();
  auto picture = Picture("cutout-half");
  ASSERT_TRUE(picture);
  const Color32 half = picture->GetPixel(100, 60);
  // Half of red 255 is about 128 and half of the overlay's blue 128 is 64; the tolerance of 8
  // allows for rounding in the blend.
  EXPECT_NEAR(half.r, 128, 8);
  EXPECT_NEAR(half.b, 64, 8);
}

// ---- Tap area and layout fitter ----

TEST_F(EffectsTest, ScreenAreaRaisesItsEventOnATap) {
  engine::UIFactory::CreateEventSystem();
  auto* rect = engine::UIFactory::CreateStretched("Area", canvas->transform());
  rect->gameObject()->AddComponent<engine::EmptyGraphic>();
  auto* area = rect->gameObject()->AddComponent<ScreenArea>();
  h.Step();
  EXPECT_EQ(h.Click("Canvas/Area"), engine::ScreenHarness::TapResult::Tapped) << "no listener: nothing happens";
  int clicks = 0;
  auto token = area->OnClick.Add([&] { ++clicks; });
  EXPECT_EQ(h.Click("Canvas/Area"), engine::ScreenHarness::TapResult::Tapped);
  EXPECT_EQ(clicks, 1);
  area->OnClick.Remove(token);
  // Called directly, with the only listener removed, so the count must stay at 1.
  area->HandleClick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EffectsTest, LayoutElementFitterSetsThePreferredSize) {
  auto texture = std::make_shared<engine::Texture>(200, 50, "wide");
  auto sprite = std::make_shared<engine::Sprite>("wide", texture, engine::SpriteRect{0, 0, 200, 50}, Vector2{0.5f, 0.5f}, 100.0f);
  struct Case {
    const char* name;
    LayoutElementFitter::AspectMode mode;
    bool native;
    float ratio;
    bool withSprite;
    float preferredWidth, preferredHeight;
  };
  using Mode = LayoutElementFitter::AspectMode;
  // The driven side follows from the 300 by 80 rectangle: width / ratio is 300 / 3 = 100, and
  // height x ratio is 80 x 3 = 240. The 200 by 50 texture has the ratio 4, which gives 300 / 4 =
  // 75 and 80 x 4 = 320. A value of -1 means the preferred size was left unset, and a ratio of 0
  // must end there rather than divide.
  for (const Case& c : std::vector<Case>{
           {"width controls height", Mode::WidthControlsHeight, false, 3, true, -1, 100},
           {"height controls width", Mode::HeightControlsWidth, false, 3, true, 240, -1},
           {"width with the texture's ratio", Mode::WidthControlsHeight, true, 3, true, -1, 75},
           {"height with the texture's ratio", Mode::HeightControlsWidth, true, 3, true, 320, -1},
           {"fit in parent does nothing", Mode::FitInParent, false, 3, true, -1, -1},
           {"no texture does nothing", Mode::WidthControlsHeight, false, 3, false, -1, -1},
           {"a ratio of 0 does nothing", Mode::WidthControlsHeight, false, 0, true, -1, -1},
       }) {
    SCOPED_TRACE(c.name);
    auto* image = engine::UIFactory::CreateImage(c.name, canvas->transform(), {300, 80});
    if (c.withSprite) image->SetSprite(sprite);
    auto* element = image->gameObject()->AddComponent<engine::LayoutElement>();
    auto* fitter = image->gameObject()->AddComponent<LayoutElementFitter>();
    fitter->m_AspectMode = c.mode;
    fitter->m_UseImageNativeRatio = c.native;
    fitter->m_AspectRatio = c.ratio;
    h.Step();
    // The size is set again so that Resize measures 300 by 80 whatever the Step did to the
    // rectangle.
    image->rectTransform()->SetSizeDelta({300, 80});
    fitter->Resize();
    EXPECT_FLOAT_EQ(element->preferredWidth(), c.preferredWidth);
    EXPECT_FLOAT_EQ(element->preferredHeight(), c.preferredHeight);
  }
  // A change of the rectangle's size runs it.
  auto* image = engine::UIFactory::CreateImage("Resized", canvas->transform(), {300, 80});
  image->SetSprite(sprite);
  auto* element = image->gameObject()->AddComponent<engine::LayoutElement>();
  auto* fitter = image->gameObject()->AddComponent<LayoutElementFitter>();
  fitter->m_AspectMode = Mode::WidthControlsHeight;
  h.Step();
  image->rectTransform()->SetSizeDelta({600, 80});
  h.Step();
  // Resize is not called here, so the size change alone must have led to it. The ratio is left at
  // its default: 600 / 200 = 3, not the texture's 4.
  EXPECT_FLOAT_EQ(element->preferredHeight(), 200);
}

}  // namespace
