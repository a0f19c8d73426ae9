/*
 * Checks the camera side of the stage: screen fades, panning, clip overrides with their timed
 * restore, and shaking. The fixture builds one main camera carrying the controller and parallax,
 * with the fade screen on a child. Fades are requested through the controller and observed both in
 * the Fade component and in the commands of a GUI pass. Most waits are chosen to fall halfway
 * through an effect or just past its end, so changing a duration means changing the waits that
 * follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/GUI.h"
#include "stage/camera/AnimatorOverride.h"
#include "stage/camera/CameraController.h"
#include "stage/camera/CameraShake.h"
#include "stage/camera/Fade.h"
#include "stage/camera/Parallax.h"
#include "stage/tests/StageTestSupport.h"

namespace {

using engine::Color;
using Framework::CameraController;
using Framework::Fade;

// The story scene's main camera with its controller, parallax, animator and
// the fade screen on a child object.
class CameraTest : public stage_test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    // The y of 1 and z of -10 are neither zero nor equal, so the pan and shake tests can see
    // whether a sideways movement disturbs them.
    cameraObject->transform()->SetLocalPosition({0, 1, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetMain(true);
    parallax = cameraObject->AddComponent<Framework::Parallax>();
    controller = cameraObject->AddComponent<CameraController>();
    // This child is made after the controller, so the controller cannot have found the fade screen
    // at the moment it was added.
    engine::GameObject* fadeObject = engine::GameObject::Create("Fade");
    fadeObject->transform()->SetParent(cameraObject->transform(), false);
    fade = fadeObject->AddComponent<Fade>();
  }

  // The alpha the GUI pass draws the fade screen with; -1 when it draws nothing.
  float DrawnAlpha() {
    auto commands = engine::GUI::RunPass();
    for (const auto& c : commands) {
      // The fade screen is recognised by its depth. The -1 returned otherwise lies outside the
      // alpha range, so nothing drawn differs from a screen drawn with alpha 0.
      if (c.depth == -1000) return c.color.a;
    }
    return -1;
  }

  engine::Camera* camera = nullptr;
  Framework::Parallax* parallax = nullptr;
  CameraController* controller = nullptr;
  Fade* fade = nullptr;
};

TEST_F(CameraTest, FadeOutCoversThenFadeInClearsAndHides) {
  const Color black{0, 0, 0, 1};
  EXPECT_EQ(DrawnAlpha(), -1) << "hidden";
  EXPECT_FALSE(fade->enabled());
  controller->FadeOut(2.4f, black, nullptr);
  EXPECT_TRUE(fade->isFading());
  // This is already true while the drawn alpha is still 0, so it tells which way the fade goes and
  // not how much is covered at present.
  EXPECT_TRUE(fade->isScreenOpaque());
  EXPECT_TRUE(fade->enabled());
  EXPECT_FLOAT_EQ(DrawnAlpha(), 0);
  // Halfway through 2.4 s the alpha is about 0.5; the next wait brings the total to 2.5 s, just
  // past the end.
  Seconds(1.2);
  EXPECT_NEAR(DrawnAlpha(), 0.5f, 0.02f);
  Seconds(1.3);
  EXPECT_FALSE(fade->isFading());
  EXPECT_FLOAT_EQ(DrawnAlpha(), 1) << "covered";
  Seconds(1);
  EXPECT_FLOAT_EQ(DrawnAlpha(), 1) << "stays covered";

  controller->FadeIn(2.4f, black, nullptr);
  EXPECT_FLOAT_EQ(DrawnAlpha(), 1);
  Seconds(1.2);
  EXPECT_NEAR(DrawnAlpha(), 0.5f, 0.02f);
  Seconds(1.3);
  EXPECT_FALSE(fade->isFading());
  EXPECT_FALSE(fade->isScreenOpaque());
  EXPECT_FALSE(fade->enabled()) << "hidden: the component is off";
  EXPECT_EQ(DrawnAlpha(), -1);
}

TEST_F(CameraTest, ASecondFadeReplacesTheRunningOneFromItsAlpha) {
  controller->FadeOut(1.0f, {0, 0, 0, 1}, nullptr);
  Seconds(0.5);
  // The fade-in is to begin at this alpha rather than jump to 1, while its colour applies in the
  // call.
  const float reached = fade->alpha();
  controller->FadeIn(1.0f, {1, 1, 1, 1}, nullptr);
  EXPECT_FLOAT_EQ(fade->alpha(), reached) << "from where the fade-out got to";
  EXPECT_EQ(fade->color(), (Color{1, 1, 1, 1}));
  Seconds(0.5);
  EXPECT_LT(fade->alpha(), reached);
  Seconds(0.6);
  EXPECT_FALSE(fade->isScreenOpaque()) << "the fade-in won";
  // This second passes with no fade running, which would expose a replaced fade-out that had
  // merely been paused.
  Seconds(1);
  EXPECT_FALSE(fade->isScreenOpaque()) << "the replaced fade-out does not come back";
}

// The location change: a 0.1 s fade-out, then a fade-in asked in the frame it ends.
TEST_F(CameraTest, AFadeInInTheLastFrameOfAFadeOutLeavesTheScreenClear) {
  // At 60 frames a second 0.1 s is 6 frames, so the fade-in is asked for one frame before the end,
  // at it and up to two frames after it. Each round relies on the one before having left the
  // screen clear.
  for (int frames = 5; frames <= 8; ++frames) {
    SCOPED_TRACE(frames);
    controller->FadeOut(0.1f, {0, 0, 0, 1}, nullptr);
    Frames(frames);
    controller->FadeIn(2.4f, {0, 0, 0, 1}, nullptr);
    Seconds(3);
    EXPECT_FALSE(fade->isScreenOpaque());
    EXPECT_EQ(DrawnAlpha(), -1);
  }
}

TEST_F(CameraTest, DurationZeroAppliesTheEndAtOnce) {
  // No frame passes in this test, so the end state has to be applied inside the calls.
  controller->FadeOut(0, {0, 0, 0, 1}, nullptr);
  EXPECT_FLOAT_EQ(fade->alpha(), 1);
  EXPECT_FALSE(fade->isFading());
  EXPECT_TRUE(fade->isScreenOpaque());
  controller->FadeIn(0, {0, 0, 0, 1}, nullptr);
  EXPECT_FALSE(fade->isScreenOpaque()) << "a fade-in of 0 hides the screen";
  EXPECT_FALSE(fade->enabled());
}

TEST_F(CameraTest, OnlyTheFadeAlphaIsDrawn) {
  // A duration of 0 brings the fade's own alpha to 1 at once. The 0.5 in the colour must not be
  // multiplied in, so both passes draw {1, 0, 0, 1}.
  controller->FadeOut(0, {1, 0, 0, 0.5f}, nullptr);
  auto half = engine::GUI::RunPass();
  controller->FadeOut(0, {1, 0, 0, 1}, nullptr);
  auto full = engine::GUI::RunPass();
  ASSERT_EQ(half.size(), 1u);
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(half[0].color, full[0].color);
  EXPECT_EQ(half[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(half[0].texture, engine::Texture::white());
  EXPECT_EQ(half[0].width, 64);
  EXPECT_EQ(half[0].height, 48);

  auto picture = std::make_shared<engine::Texture>(2, 2, "picture");
  controller->FadeOut(0, {1, 1, 1, 1}, picture);
  EXPECT_EQ(engine::GUI::RunPass()[0].texture, picture);
  // The picture of the preceding fade must not carry over to a screen shown directly.
  controller->ShowFadeScreen();
  auto shown = engine::GUI::RunPass();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].texture, engine::Texture::white()) << "shown without a picture: plain white";
  EXPECT_EQ(shown[0].color.a, 1);
  controller->HideFadeScreen();
  EXPECT_TRUE(engine::GUI::RunPass().empty());
}

TEST_F(CameraTest, PanToX) {
  int arrived = 0;
  controller->PanToX(3, 0, TweenfType::Linear, [&] { ++arrived; });
  EXPECT_EQ(arrived, 1) << "before the call returns";
  EXPECT_EQ(camera->transform()->localPosition(), (engine::Vector3{3, 1, -10}));
  // A pan to the place where the camera already stands, with no callback, must be accepted too.
  controller->PanToX(3, 0, TweenfType::Linear, nullptr);

  camera->transform()->SetLocalPosition({-1, 1, -10});
  // From -1 to 0 over 2.4 s, the halfway point is -0.5. The counter still holds 1 from the
  // immediate pan, so the second arrival makes it 2.
  controller->PanToX(0, 2.4f, TweenfType::Linear, [&] { ++arrived; });
  Seconds(1.2);
  EXPECT_NEAR(camera->transform()->localPosition().x, -0.5f, 0.02f);
  EXPECT_EQ(arrived, 1);
  Seconds(1.2);
  EXPECT_EQ(arrived, 1) << "not before the tween's last step";
  Frames(2);
  EXPECT_EQ(arrived, 2);
  EXPECT_EQ(camera->transform()->localPosition(), (engine::Vector3{0, 1, -10}));
}

// Adds an animator whose single state plays own, and an AnimatorOverride on top of it. The clip's
// name, DefaultCameraAnimation, is the key the tests pass to PlayClip.
class AnimatorOverrideTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    own = std::make_shared<engine::AnimationClip>("DefaultCameraAnimation");
    auto controllerAsset = std::make_shared<engine::AnimatorController>("Camera");
    controllerAsset->AddLayer("Base").AddState("Default", own);
    animator = camera->gameObject()->AddComponent<engine::Animator>();
    // The animator has its controller before the override component is added; the first test then
    // expects the animator to run the override controller instead.
    animator->set_runtimeAnimatorController(controllerAsset);
    override_ = camera->gameObject()->AddComponent<AnimatorOverride>();
  }
  // Resolves own to the clip now in its place, which is own itself when nothing overrides it.
  std::shared_ptr<engine::AnimationClip> Playing() const {
    return override_->overrideController()->Resolve(own);
  }
  std::shared_ptr<engine::AnimationClip> own;
  engine::Animator* animator = nullptr;
  AnimatorOverride* override_ = nullptr;
};

// A then B a second later: A's stop finds B in place and does nothing; only B's restores.
TEST_F(AnimatorOverrideTest, OnlyTheStopOfTheClipStillInPlaceRestores) {
  auto a = std::make_shared<engine::AnimationClip>("A");
  auto b = std::make_shared<engine::AnimationClip>("B");
  EXPECT_EQ(animator->runtimeAnimatorController().get(), override_->overrideController());
  override_->PlayClip("DefaultCameraAnimation", a, 3);
  EXPECT_EQ(Playing(), a);
  EXPECT_FALSE(parallax->enabled());
  Seconds(1);
  override_->PlayClip("DefaultCameraAnimation", b, 3);
  // A started at 0 s and B at 1 s, each for 3 s, so their stops fall at 3 s and 4 s. This wait
  // ends at 3.1 s and the next at 4.1 s.
  Seconds(2.1);  // past A's stop
  EXPECT_EQ(Playing(), b);
  EXPECT_FALSE(parallax->enabled());
  Seconds(1);  // past B's stop
  EXPECT_EQ(Playing(), own);
  EXPECT_TRUE(parallax->enabled());
}

TEST_F(AnimatorOverrideTest, NoClipClearsTheEntryAndTurnsTheParallaxOn) {
  auto a = std::make_shared<engine::AnimationClip>("A");
  override_->PlayClip("DefaultCameraAnimation", a, 0);
  Seconds(5);
  EXPECT_EQ(Playing(), a) << "no duration: the clip stays";
  EXPECT_FALSE(parallax->enabled());
  // No time passes before the checks, so the duration of 3 does not delay the clearing.
  override_->PlayClip("DefaultCameraAnimation", nullptr, 3);
  EXPECT_EQ(Playing(), own);
  EXPECT_TRUE(parallax->enabled());
}

TEST_F(CameraTest, ShakeMovesSidewaysWithinItsAmountThenReturnsAndSwitchesOff) {
  auto* shake = camera->gameObject()->AddComponent<Framework::CameraShake>();
  const engine::Vector3 origin = camera->transform()->localPosition();
  Frames(1);
  EXPECT_EQ(camera->transform()->localPosition(), origin) << "an idle shake leaves the camera where it stood";
  EXPECT_FALSE(shake->enabled());

  shake->Shake(0.5f);
  EXPECT_TRUE(shake->enabled());
  int movedFrames = 0;
  float largest = 0;
  // The limit of 40 frames ends the loop even if the shake never switches off; 0.5 s should take
  // about 30.
  for (int i = 0; i < 40 && shake->enabled(); ++i) {
    Frames(1);
    const engine::Vector3 p = camera->transform()->localPosition();
    EXPECT_EQ(p.y, origin.y);
    EXPECT_EQ(p.z, origin.z);
    largest = std::max(largest, std::abs(p.x - origin.x));
    if (p.x != origin.x) ++movedFrames;
  }
  // The small allowance absorbs rounding in the subtraction from the origin.
  EXPECT_LE(largest, 0.7f + 1e-5f);
  EXPECT_GT(largest, 0.1f) << "defaults: up to 0.7 units";
  EXPECT_NEAR(movedFrames, 30, 1) << "0.5 s at 60 frames a second";
  EXPECT_FALSE(shake->enabled());
  EXPECT_EQ(camera->transform()->localPosition(), origin);
}

TEST_F(CameraTest, AShakeDuringAShakeSetsTheTimeLeftAndKeepsTheFirstPlace) {
  auto* shake = camera->gameObject()->AddComponent<Framework::CameraShake>();
  const engine::Vector3 origin = camera->transform()->localPosition();
  shake->Shake(0.5f);
  Frames(10);
  // After 10 frames about 0.33 s are left. Adding would give about 0.58 s, or 35 frames, while
  // setting gives 0.25 s, or about 15. The camera is displaced at this moment, so its present
  // place must not be taken as the one to return to.
  shake->Shake(0.25f);
  EXPECT_FLOAT_EQ(shake->shake, 0.25f) << "sets, does not add";
  int frames = 0;
  while (shake->enabled() && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 16, 1);
  EXPECT_EQ(camera->transform()->localPosition(), origin);

  // Moved while idle (a camera pan): the next shake returns to the new place.
  camera->transform()->SetLocalPosition({3, 1, -10});
  shake->Shake(0.1f);
  Frames(20);
  EXPECT_EQ(camera->transform()->localPosition(), (engine::Vector3{3, 1, -10}));
}

TEST_F(CameraTest, ShakeMovesTheTransformItIsGivenAndADeactivationPutsItBack) {
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  rig->transform()->SetLocalPosition({1, 2, 3});
  // The rig stays inactive until camTransform is set, so the component is first enabled with the
  // transform it should move.
  rig->SetActive(false);
  auto* shake = rig->AddComponent<Framework::CameraShake>();
  shake->camTransform = camera->transform();
  rig->SetActive(true);
  const engine::Vector3 origin = camera->transform()->localPosition();
  shake->Shake(1.0f);
  Frames(5);
  EXPECT_EQ(rig->transform()->localPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(shake->cam.Get(), camera) << "the main camera when none is set";
  // Five frames use less than 0.1 s of the 1 s shake, so this interrupts it while the camera is
  // still being moved.
  rig->SetActive(false);
  EXPECT_EQ(camera->transform()->localPosition(), origin);
  EXPECT_GT(shake->shake, 0.0f) << "the time left is kept";
}

}  // namespace
