/*
 * Checks two things on a ticking test engine: drawing a character through an off-screen texture,
 * and lighting a character's renderer from the active location. The first fixture adds a stage
 * camera that draws only the character layer; its cases start a render, tick frames and check the
 * target's layer, because the swap comes one frame after the start. The second reads the
 * renderer's property block back after a background is shown, a receiver is toggled or its own
 * colour is overridden. Both get the engine, the 64 x 48 screen and the asset loader from
 * StageFixture.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/RawImage.h"
#include "stage/render/CharacterAmbientReceiver.h"
#include "stage/render/RenderCharacter.h"
#include "stage/render/RenderCharacterTemplate.h"
#include "stage/services/BuiltinTemplates.h"
#include "stage/services/StageLayers.h"
#include "stage/tests/StageTestSupport.h"

namespace {

using Framework::StageLayers;

class RenderCharacterTest : public stage_test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    engine::GameObject* stageObject = engine::GameObject::Create("Stage Camera");
    stageObject->transform()->SetLocalPosition({0, 1, -10});
    stageCamera = stageObject->AddComponent<engine::Camera>();
    // The cases that expect a plane distance of 4.99 depend on this value: the background plane
    // sits 0.01 in front of the far clip, 5 - 0.01.
    stageCamera->set_farClipPlane(5);
    // With a mask of one layer the stage camera stops drawing a character as soon as it moves to
    // the off-screen layer, so it is not drawn twice.
    stageCamera->set_cullingMask(1 << StageLayers::Character());
  }
  void TearDown() override {
    // One case registers a null builder, so the real one is put back here for whichever test runs
    // next.
    Framework::BuiltinTemplates::Register(RenderCharacter::kTemplateName, &Framework::BuildRenderCharacterTemplate);
    StageFixture::TearDown();
  }

  // Builds a root at the given x with a "Model" child, both on the character layer. The child is
  // switched off so that a case can tell whether the layer swap also reaches inactive objects.
  engine::Transform* MakeCharacter(const char* name, float x) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetLocalPosition({x, 0, 0});
    go->SetLayer(StageLayers::Character());
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->transform()->SetParent(go->transform(), false);
    model->SetLayer(StageLayers::Character());
    model->SetActive(false);
    return go->transform();
  }
  static int LayerOf(engine::Transform* t) { return t->gameObject()->layer(); }
  // Reads the first child, so it only fits a transform that has one, as those from MakeCharacter
  // do.
  static int ModelLayer(engine::Transform* t) { return t->GetChild(0)->gameObject()->layer(); }

  engine::Camera* stageCamera = nullptr;
};

TEST_F(RenderCharacterTest, StartSwapsTheLayerAfterOneFrameAndEndGivesItBack) {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->gameObject()->name(), "RenderCharacter");
  EXPECT_EQ(RenderCharacter::GetRenderCharacter(), render) << "remembered";
  EXPECT_FALSE(render->renderCamera()->enabled()) << "idle after creation";
  EXPECT_FALSE(render->renderCanvas()->gameObject()->activeSelf());

  engine::Transform* character = MakeCharacter("Anna", 2.5f);
  // The routine runs up to its first wait inside this call, which is why the camera, canvas and
  // colour can be checked before any tick.
  engine::RoutineHandle start =
      render->StartRoutine(render->StartRenderRoutine(stageCamera, character, false, {0.1f, 0.2f, 0.3f, 1}));
  EXPECT_TRUE(start.IsRunning());
  EXPECT_TRUE(render->renderCamera()->enabled());
  EXPECT_TRUE(render->renderCanvas()->gameObject()->activeSelf());
  EXPECT_EQ(render->renderCanvas()->worldCamera(), stageCamera);
  EXPECT_EQ(render->renderCamera()->backgroundColor(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(render->renderCamera()->farClipPlane(), 5);
  EXPECT_FLOAT_EQ(render->renderCanvas()->planeDistance(), 4.99f) << "behind every character";
  // The x comes from the character (2.5), while y and z match the stage camera (1 and -10).
  EXPECT_EQ(render->transform()->localPosition(), (engine::Vector3{2.5f, 1, -10}));
  EXPECT_EQ(LayerOf(character), StageLayers::Character()) << "not in the first frame";

  // This tick ends the routine, and with it the root and its child change layer together.
  Frames(1);
  EXPECT_FALSE(start.IsRunning());
  EXPECT_EQ(LayerOf(character), StageLayers::RenderTexture());
  EXPECT_EQ(ModelLayer(character), StageLayers::RenderTexture()) << "inactive parts included";
  EXPECT_TRUE(render->renderCamera()->Draws(StageLayers::RenderTexture()));
  EXPECT_FALSE(stageCamera->Draws(StageLayers::RenderTexture()));

  // The camera follows a moving character.
  character->SetLocalPosition({-1, 0, 0});
  // Following happens in the frame update, so the new x of -1 shows up only after a tick.
  Frames(1);
  EXPECT_FLOAT_EQ(render->transform()->localPosition().x, -1);

  // Set to a value other than full just before the end, so that a reset of the alpha in EndRender
  // would show below.
  render->SetAlpha(0.25f);
  render->EndRender();
  EXPECT_EQ(LayerOf(character), StageLayers::Character());
  EXPECT_EQ(ModelLayer(character), StageLayers::Character());
  EXPECT_FALSE(render->renderCamera()->enabled());
  EXPECT_FALSE(render->renderCanvas()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(render->GetAlpha(), 0.25f) << "the end keeps the alpha";
}

// The foreground plane lies 0.01 beyond the near clip. MoveToBackground works on a running render
// and takes the plane to 5 - 0.01 = 4.99 without a new start.
TEST_F(RenderCharacterTest, ForegroundPutsThePlaneAtTheNearClip) {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  render->StartRender(stageCamera, MakeCharacter("Anna", 0), true, {0, 0, 0, 0});
  EXPECT_FLOAT_EQ(render->renderCanvas()->planeDistance(), render->renderCamera()->nearClipPlane() + 0.01f);
  render->MoveToBackground();
  EXPECT_FLOAT_EQ(render->renderCanvas()->planeDistance(), 4.99f);
}

TEST_F(RenderCharacterTest, TheTextureIsKeptUntilTheCameraSizeChanges) {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  engine::Transform* character = MakeCharacter("Anna", 0);
  render->StartRender(stageCamera, character, false, {});
  auto first = render->texture();
  ASSERT_NE(first, nullptr);
  // The texture takes its size from the 64 x 48 screen that the fixture sets.
  EXPECT_EQ(first->width(), 64);
  EXPECT_EQ(first->height(), 48);
  // Camera and image must share one texture: the first draws into it and the second shows it.
  EXPECT_EQ(render->renderCamera()->targetTexture(), first);
  EXPECT_EQ(render->renderImage()->texture(), first);
  Frames(1);
  render->EndRender();

  render->StartRender(stageCamera, character, false, {});
  EXPECT_EQ(render->texture(), first) << "same pixel size, same texture";
  render->EndRender();

  // The new size is noticed at the next start. Camera, image and render must then all hold the new
  // texture, or the image would go on showing the old one.
  engine::Screen::SetResolution(32, 24);
  render->StartRender(stageCamera, character, false, {});
  EXPECT_NE(render->texture(), first);
  EXPECT_EQ(render->texture()->width(), 32);
  EXPECT_EQ(render->renderImage()->texture(), render->texture());
  EXPECT_EQ(render->renderCamera()->targetTexture(), render->texture());
}

// Several characters placed in one frame (a resume): whoever owns the image
// last, nobody is left on the off-screen layer.
TEST_F(RenderCharacterTest, StartsInOneFrameLeaveNoTargetOffScreen) {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  engine::Transform* a = MakeCharacter("A", -2);
  engine::Transform* b = MakeCharacter("B", 2);
  render->StartRender(stageCamera, a, false, {});
  // This start replaces the first while its swap is still pending, so the tick below must move b
  // alone.
  render->StartRender(stageCamera, b, false, {});
  Frames(1);
  EXPECT_EQ(LayerOf(a), StageLayers::Character()) << "taken over before its frame ended";
  EXPECT_EQ(LayerOf(b), StageLayers::RenderTexture());
  EXPECT_EQ(render->renderTarget(), b);

  // A later start gives the previous target back first.
  engine::Transform* c = MakeCharacter("C", 0);
  render->StartRender(stageCamera, c, false, {});
  // No tick comes before this check: the previous target is handed back inside the start call,
  // while c still waits for its frame.
  EXPECT_EQ(LayerOf(b), StageLayers::Character());
  Frames(1);
  EXPECT_EQ(LayerOf(c), StageLayers::RenderTexture());
  render->EndRender();
  EXPECT_EQ(LayerOf(c), StageLayers::Character());

  // An end before the start's frame: the start moves nothing afterwards.
  render->StartRender(stageCamera, a, false, {});
  // The swap is still pending here. If it ran in the tick below, the character would stay on the
  // off-screen layer with no render left to give it back.
  render->EndRender();
  Frames(1);
  EXPECT_EQ(LayerOf(a), StageLayers::Character());
}

// GetRenderCharacter gives null when no template can be built, so its callers have to allow for
// that.
TEST_F(RenderCharacterTest, WithoutTheTemplateThereIsNoRenderImage) {
  Framework::BuiltinTemplates::Register(RenderCharacter::kTemplateName, nullptr);
  EXPECT_EQ(RenderCharacter::GetRenderCharacter(), nullptr);
}

TEST_F(RenderCharacterTest, OneInTheSceneIsFoundAndForgottenWhenDestroyed) {
  // The copy is made directly from the template, so the lookup has to find this one instead of
  // creating a second.
  engine::GameObject* copy = engine::Object::Instantiate(Framework::BuiltinTemplates::Get("RenderCharacter"));
  RenderCharacter* placed = copy->GetComponent<RenderCharacter>();
  EXPECT_EQ(RenderCharacter::GetRenderCharacter(), placed);
  engine::Object::Destroy(copy);
  Frames(1);
  // Asks activeRenderCharacter because GetRenderCharacter could build a new one from the template
  // and hide a stale pointer.
  EXPECT_EQ(RenderCharacter::activeRenderCharacter(), nullptr);
}

class AmbientTest : public stage_test::StageFixture {
 protected:
  // Creates a renderer with a receiver on the same object and remembers the renderer for Block().
  // The active flag is applied before the components are added, so with false they are added to an
  // object that is already inactive.
  CharacterAmbientReceiver* MakeReceiver(bool active = true) {
    engine::GameObject* go = engine::GameObject::Create("Model");
    go->SetActive(active);
    renderer = go->AddComponent<engine::MeshRenderer>();
    return go->AddComponent<CharacterAmbientReceiver>(renderer);
  }
  // Returns a copy of the renderer's current values. MakeReceiver must have run first, as the
  // renderer is null until then.
  engine::MaterialPropertyBlock Block() const {
    engine::MaterialPropertyBlock b;
    renderer->GetPropertyBlock(b);
    return b;
  }
  engine::MeshRenderer* renderer = nullptr;
};

// No location is loaded here, so the loader's data is null and the receiver falls back to these
// defaults.
TEST_F(AmbientTest, BeforeALocationTheLightIsWhiteAtBrightnessZero) {
  MakeReceiver();
  EXPECT_EQ(Block().GetColor("_Color"), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(Block().GetFloat("_Value"), 0);
  EXPECT_EQ(Block().GetColor("_Color2"), (engine::Color{1, 1, 1, 1}));
}

TEST_F(AmbientTest, ANewLocationReachesEveryEnabledReceiver) {
  Framework::Background* background = MakeBackground();
  CharacterAmbientReceiver* receiver = MakeReceiver();
  // This only fills the loader; the receiver gets the light when the background is shown.
  LoadLocation({1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 1}, 0.7f);
  background->Show();
  EXPECT_EQ(Block().GetColor("_Color"), (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FLOAT_EQ(Block().GetFloat("_Value"), 0.7f);

  receiver->gameObject()->SetActive(false);
  LoadLocation({1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1}, 0.1f);
  background->Show();
  // The block still holds 0.7 from the first location although the current brightness is now 0.1;
  // the receiver catches up when it is switched on again.
  EXPECT_FLOAT_EQ(Block().GetFloat("_Value"), 0.7f) << "a disabled receiver is not told";
  receiver->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(Block().GetFloat("_Value"), 0.1f) << "enabling applies the current light";
}

TEST_F(AmbientTest, SpeakerAndNonSpeakerLooks) {
  CharacterAmbientReceiver* receiver = MakeReceiver();
  receiver->OverrideSelfColor(0.8f);
  // The factor goes into all four channels, alpha included, so 0.8 gives {0.8, 0.8, 0.8, 0.8}.
  EXPECT_EQ(Block().GetColor("_Color2"), (engine::Color{0.8f, 0.8f, 0.8f, 0.8f}));
  receiver->RevertSelfColor();
  EXPECT_EQ(Block().GetColor("_Color2"), (engine::Color{1, 1, 1, 1}));
  // The test assigns no material, so one appearing here would mean that the colours went somewhere
  // other than the renderer's own property block.
  EXPECT_EQ(renderer->sharedMaterial(), nullptr) << "the shared material is never touched";
}

}  // namespace
