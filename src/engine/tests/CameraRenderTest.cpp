// A camera drawn alone on request, and the hook that runs after a camera drew.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "RenderTestSupport.h"

namespace engine {
namespace {

using test::MakeCamera;
using test::SolidSprite;

constexpr int kW = 64;
constexpr int kH = 48;
const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};

// Sets up a red square before a camera that clears to blue and draws into its own 64 x 48 texture.
// The hook counts its calls and copies two pixels from that texture, so a test sees what a
// listener could read at that moment.
class CameraRenderTest : public ::testing::Test {
 protected:
  CameraRenderTest() {
    // The tests that draw assert this pointer first, since creation can fail.
    renderer = SdlRenderer::CreateHeadless(kW, kH);
    // A 20 x 20 pixel red square in the middle of the view.
    GameObject::Create("Square")->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite(kRed, 20, 20));
    camera = MakeCamera(kH, "Share", {0, 0, 1, 1});
    camera->set_targetTexture(std::make_shared<RenderTexture>(kW, kH));
    camera->onPostRender.Add([this] {
      ++rendered;
      seenCentre = camera->targetTexture() ? camera->targetTexture()->GetPixel(kW / 2, kH / 2) : Color32{};
      seenCorner = camera->targetTexture() ? camera->targetTexture()->GetPixel(1, 1) : Color32{};
    });
  }

  // Declared first, so it exists before the constructor body creates objects and is destroyed
  // after the renderer.
  Engine engine;
  std::unique_ptr<SdlRenderer> renderer;
  Camera* camera = nullptr;
  int rendered = 0;
  Color32 seenCentre, seenCorner;
};

TEST_F(CameraRenderTest, RenderDrawsTheCameraAloneAndReadsItsTargetBack) {
  ASSERT_TRUE(renderer);
  camera->SetEnabled(false);  // drawn on request all the same
  camera->Render();
  EXPECT_EQ(rendered, 1);
  EXPECT_EQ(seenCentre, kRed);
  EXPECT_EQ(seenCorner, kBlue);
  // The square's edge, 10 pixels from the middle.
  EXPECT_EQ(camera->targetTexture()->GetPixel(kW / 2 - 10, kH / 2), kRed);
  // The square is 20 pixels wide around x = 32 and covers 22 to 41, so 22 is the last red column
  // on this side and 21 the first blue one.
  EXPECT_EQ(camera->targetTexture()->GetPixel(kW / 2 - 11, kH / 2), kBlue);
}

TEST_F(CameraRenderTest, AFrameRaisesTheHookOfEveryCameraItDraws) {
  ASSERT_TRUE(renderer);
  // Has no target texture, so the frame is seen to raise the hook for both kinds of camera.
  Camera* screen = MakeCamera(kH, "Screen");
  int screenRendered = 0;
  screen->onPostRender.Add([&] { ++screenRendered; });
  renderer->Render();
  EXPECT_EQ(rendered, 1);
  EXPECT_EQ(seenCentre, kRed) << "the target was read back for the listener";
  EXPECT_EQ(screenRendered, 1);

  camera->SetEnabled(false);
  renderer->Render();
  EXPECT_EQ(rendered, 1) << "a disabled camera is not drawn in a frame";
  EXPECT_EQ(screenRendered, 2);
}

TEST_F(CameraRenderTest, WithoutARendererRenderDoesNothing) {
  // With the renderer gone, Render() must return without raising the hook, so the count stays 0.
  renderer.reset();
  camera->Render();
  EXPECT_EQ(rendered, 0);
}

}  // namespace
}  // namespace engine
