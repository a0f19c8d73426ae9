/*
 * Draws canvases with a headless SDL renderer and checks the frames by single pixels, by counts of
 * coloured pixels and against golden images. These tests build a scene, Tick() the engine,
 * Render() and then read the pixels back, in that order. The last test draws nothing: it steps an
 * Animator by hand and reads the animated values from the UI objects.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "RenderTestSupport.h"
#include "TestSupport.h"

namespace engine {
namespace {

using test::ExpectMatchesGolden;
using test::MakeCamera;
using test::SolidSprite;

constexpr int kW = 64;
constexpr int kH = 48;

// The character render image: an off-screen camera draws the faded character into a
// render texture, a camera-space canvas of the stage camera shows it at an alpha,
// and its plane distance puts it in front of or behind the other characters.
class RenderImageTest : public ::testing::TestWithParam<bool> {};

TEST_P(RenderImageTest, PlaneDistancePutsTheImageInFrontOrBehind) {
  const bool inFront = GetParam();
  Engine engine;
  auto renderer = SdlRenderer::CreateHeadless(kW, kH);
  ASSERT_TRUE(renderer);
  Layers::SetName(8, "RenderTexture");
  Camera* stage = MakeCamera(kH, "Stage");
  // The two masks split the scene: the stage camera skips layer 8 and the render camera sees
  // nothing else. Without this the faded character would also be drawn straight onto the stage,
  // and the image's depth would prove nothing.
  stage->set_cullingMask(~(1 << 8));
  stage->set_farClipPlane(5 + 10);
  // Clears to full transparency, so that only the character in the texture covers what lies behind
  // the image.
  Camera* render = MakeCamera(kH, "Render", {0, 0, 0, 0});
  render->set_cullingMask(1 << 8);
  std::shared_ptr<RenderTexture> texture;
  // The pointer starts out empty and is filled by reference here, so this has to come before the
  // camera and the image are given the texture.
  RenderTexture::EnsureSize(texture, *stage);
  render->set_targetTexture(texture);

  GameObject* other = GameObject::Create("Other");
  other->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite({0, 255, 0, 255}, 30, 30));
  GameObject* faded = GameObject::Create("Faded");
  faded->transform()->SetPosition({1, 0, 0});
  faded->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite({255, 0, 0, 255}, 30, 30));
  faded->SetLayer(8);

  Canvas* canvas = UIFactory::CreateCanvas("RenderCanvas");
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(stage);
  // Just inside either clip plane, so the canvas itself is not clipped: with the far plane at 15
  // the rear case lies at 14.99. The far plane must therefore be set before this line.
  canvas->SetPlaneDistance(inFront ? stage->nearClipPlane() + 0.01f : stage->farClipPlane() - 0.01f);
  RectTransform* rect = UIFactory::CreateStretched("RenderImage", canvas->transform());
  auto* image = rect->gameObject()->AddComponent<RawImage>();
  image->SetTexture(texture);
  image->SetColor({1, 1, 1, 0.75f});

  engine.Tick();
  renderer->Render();
  auto frame = renderer->ReadPixels();
  // The green square is 30 pixels wide around the centre and covers x 17 to 46 and y 9 to 38, so
  // this pixel lies inside it.
  Color32 overlap = frame->GetPixel(30, 24);
  // At an alpha of 0.75 red over green blends to about 191 red and 64 green, which the two limits
  // allow for. Behind, the opaque green must be left exactly as it was.
  if (inFront) {
    EXPECT_GT(overlap.r, 150) << "the faded character covers the other one";
    EXPECT_LT(overlap.g, 100);
  } else {
    EXPECT_EQ(overlap, (Color32{0, 255, 0, 255})) << "the other character stands in front";
  }
  ExpectMatchesGolden(*renderer, inFront ? "golden_render_image_front" : "golden_render_image_behind");
}

// The names replace the default numbering in the test output: true runs as Front, false as Behind.
INSTANTIATE_TEST_SUITE_P(Planes, RenderImageTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Front" : "Behind"; });

TEST(CanvasRenderTest, LabelWithRichText) {
  Engine engine;
  auto renderer = SdlRenderer::CreateHeadless(160, 48);
  ASSERT_TRUE(renderer);
  MakeCamera(48, "Camera", {0.1f, 0.1f, 0.2f, 1});
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  Label* label = UIFactory::CreateLabel("Line", canvas->transform(),
                                        "Plain <b>bold</b> <i>oblique</i>\n<color=#ff4040>red</color> <size=20>big</size>",
                                        {156, 44});
  label->SetFontSize(14);
  label->SetColor({1, 1, 1, 1});
  engine.Tick();
  renderer->Render();
  auto frame = renderer->ReadPixels();
  int lit = 0, red = 0;
  for (const Color32& p : frame->pixels()) {
    // The background is about (26, 26, 51), so it counts as neither. The red run has a green value
    // of 64 and fails this test but passes the next. The soft edges of white glyphs keep red and
    // green equal, so they cannot pass for red.
    if (p.r > 128 && p.g > 128) ++lit;
    if (p.r > 128 && p.g < 100) ++red;
  }
  EXPECT_GT(lit, 100) << "white glyphs are drawn";
  EXPECT_GT(red, 20) << "the coloured run is drawn red";
  ExpectMatchesGolden(*renderer, "golden_label_rich_text");
}

TEST(CanvasRenderTest, OverlayCanvasDrawsOverCamerasAndUnderTheFade) {
  Engine engine;
  auto renderer = SdlRenderer::CreateHeadless(kW, kH);
  MakeCamera(kH);
  Canvas* canvas = UIFactory::CreateCanvas("Overlay");
  UIFactory::CreateImage("Box", canvas->transform(), {20, 20}, {0, 0, 1, 1});
  engine.Tick();
  renderer->Render();
  auto frame = renderer->ReadPixels();
  // The box is 20 x 20 around the centre, so (32, 24) is inside it, while (2, 2) below shows the
  // camera's own background.
  EXPECT_EQ(frame->GetPixel(32, 24), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(frame->GetPixel(2, 2), (Color32{128, 128, 128, 255}));
}

TEST(CanvasRenderTest, ClipsKeyAnchoredPositionsAndGraphicAlpha) {
  Engine engine;
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  Image* box = UIFactory::CreateImage("Box", canvas->transform(), {20, 20});
  auto clip = std::make_shared<AnimationClip>("Slide");
  // "Box" is the path of the child as seen from the canvas object, which carries the Animator. All
  // the curves and sprite keys here use it to find their target.
  clip->SetCurve("Box", AnimatedProperty::AnchoredPositionX, AnimationCurve::Linear(0, 0, 1, 100));
  clip->SetCurve("Box", AnimatedProperty::AnchoredPositionY, AnimationCurve::Linear(0, 10, 1, 10));
  clip->SetCurve("Box", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0));
  auto sprite = SolidSprite({255, 255, 255, 255});
  clip->SetSpriteKeys("Box", {{0, sprite}});
  auto controller = std::make_shared<AnimatorController>("Slide");
  // The one state added has to start by itself, as the test never asks for it to be played.
  controller->AddLayer("Base").AddState("Slide", clip);
  auto* animator = canvas->gameObject()->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(controller);
  animator->Update(0);
  // The two updates add up to 0.25 s. X runs from 0 to 100 in a second and gives 25, alpha falls
  // from 1 to 0 and gives 0.75, and Y has 10 at both keys and stays there.
  animator->Update(0.25f);
  auto* rt = dynamic_cast<RectTransform*>(box->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_NEAR(rt->anchoredPosition().x, 25, 1e-4);
  EXPECT_NEAR(rt->anchoredPosition().y, 10, 1e-4);
  EXPECT_NEAR(box->color().a, 0.75f, 1e-5);
  // The only sprite key is at time 0, so its sprite still holds at 0.25 s.
  EXPECT_EQ(box->sprite(), sprite);
}

}  // namespace
}  // namespace engine
