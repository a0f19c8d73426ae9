// The referral share picture: the share screen's own camera draws its canvas
// into a render target through SDL's software renderer, and the picture read
// back holds the share screen sprite and the localized code.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/social/ReferralCodeCamera.h"
#include "platform/social/ReferralCodeGenerator.h"
#include "storytool/settings/FablerSettings.h"

namespace {

using Lanternfall::Platform::ReferralCodeCamera;
using Lanternfall::Platform::ReferralCodeGenerator;

// The picture is expected at exactly this size, and the rectangles below are worked out from it,
// so a change here moves the expected positions too.
constexpr int kW = 160;
constexpr int kH = 90;
const engine::Color32 kSpriteRed{220, 30, 40, 255};
const engine::Color32 kBackBlue{0, 0, 255, 255};

// The excluded end makes width and height plain differences: 70 - 10 and 75 - 15 give the 60 by 60
// of the share image.
struct Rect {
  int x0, y0, x1, y1;  // pixels, rows from the top, end excluded
};
// The share sprite's image left of the centre, the code's label right of it.
constexpr Rect kImageRect{10, 15, 70, 75};
// The centre of the picture is 80, 45. The label sits 40 to the right and is 72 by 30, so it spans
// 120 - 36 to 120 + 36 and 45 - 15 to 45 + 15. The image rectangle follows the same way from its
// offset of -40 and its size of 60. Moving or resizing either element in the fixture means
// recomputing these.
constexpr Rect kLabelRect{84, 30, 156, 60};

// Reads the pixels straight from the texture without clipping, so the rectangle has to lie inside
// it. With a test that always holds, the result would be the rectangle's area.
int CountWhere(const engine::Texture& t, Rect r, bool (*test)(engine::Color32)) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (test(t.GetPixel(x, y))) ++n;
  return n;
}
bool IsRed(engine::Color32 c) { return c == kSpriteRed; }
// Glyph edges blend white with the background, so a pixel counts once its three channels are all
// above the middle instead of being pure white. The blue background (red and green 0) and the
// sprite's red (green 30) both stay below that.
bool IsLight(engine::Color32 c) { return c.r > 128 && c.g > 128 && c.b > 128; }
bool IsBlue(engine::Color32 c) { return c == kBackBlue; }
bool IsTranslucent(engine::Color32 c) { return c.a != 255; }

class ReferralCodeCameraTest : public ::testing::Test {
 protected:
  // The order matters: the text is registered and localized once while the data folder is still
  // the source tree, then the folder changes, then the scene is built.
  ReferralCodeCameraTest() {
    // The texts read the story tool's settings of the source tree; the
    // resources come from a folder of the test's own.
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    // The localized result on the next line is thrown away; the call is made for its side effect
    // of reading the settings before the data folder is switched.
    Framework::LocalizationManager::LoadAdditionalLoacalizationString(
        "refcam", "KEY|en\nOverlay.Sharing.Code|My code: {0}\n");
    (void)Framework::LocalizableString(ReferralCodeCamera::kCodeTextId, {std::string("x")}).localized();
    engine::DataFolders::SetReadOnlyData(readOnly.path());
    WriteShareSprite();

    // The tests that need a picture assert this pointer first, since a constructor cannot use the
    // fatal assertions itself.
    renderer = engine::SdlRenderer::CreateHeadless(kW, kH);
    // The game's own camera: grey, drawing whatever the scene holds.
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    main->transform()->SetPosition({0, 0, -10});
    // Grey differs from both the share camera's blue and the sprite's red, so a later frame of the
    // game shows at once whether anything of the share screen leaked into it.
    main->AddComponent<engine::Camera>()->set_backgroundColor({0.5f, 0.5f, 0.5f, 1});

    engine::GameObject* root = engine::GameObject::Create("ReferralShare");
    engine::GameObject* cameraObject = engine::GameObject::Create("ReferralCamera");
    cameraObject->transform()->SetParent(root->transform());
    cameraObject->transform()->SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    // 90 / 20.0f is 4.5; with an integer divisor the half would be lost and the size would be 4.
    camera->set_orthographicSize(kH / 20.0f);
    // The same blue as kBackBlue, which the picture's corners are compared with.
    camera->set_backgroundColor({0, 0, 1, 1});

    engine::Canvas* shareCanvas = engine::UIFactory::CreateCanvas("ShareCanvas");
    shareCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    // Ties the canvas to the share camera, not to the main one, so it is this camera's background
    // and target that end up in the picture.
    shareCanvas->SetWorldCamera(camera);
    shareCanvas->SetPlaneDistance(5);
    canvas = shareCanvas->gameObject();
    image = engine::UIFactory::CreateImage("ShareScreen", shareCanvas->transform(), {60, 60});
    static_cast<engine::RectTransform*>(image->transform())->SetAnchoredPosition({-40, 0});
    label = engine::UIFactory::CreateLabel("Code", shareCanvas->transform(), "", {72, 30});
    static_cast<engine::RectTransform*>(label->transform())->SetAnchoredPosition({40, 0});
    label->SetFontSize(12);
    label->SetColor({1, 1, 1, 1});
    // The canvas starts hidden, the state that ExpectPutBack also demands after a picture has been
    // taken.
    canvas->SetActive(false);

    // Wired as the scene holds it, then woken.
    root->SetActive(false);
    // The component is added while its object is inactive, so its four references are set before
    // it wakes. Waking already touches the camera and the image, as the first test shows.
    share = root->AddComponent<ReferralCodeCamera>();
    share->referralCamera = camera;
    share->referralText = label;
    share->canvas = canvas;
    share->shareScreen = image;
    root->SetActive(true);
  }
  // The localization, the story tool's settings and the data folder are shared by the whole
  // process and would otherwise carry over into the next test. The renderer goes first, while the
  // engine and the scene still exist.
  ~ReferralCodeCameraTest() override {
    renderer.reset();
    Framework::LocalizationManager::Reset();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
  }

  // A separate void method because ASSERT_TRUE returns from the enclosing function, which a
  // constructor does not allow. A failure here therefore ends only this method, not the
  // constructor.
  void WriteShareSprite() {
    engine::Texture sprite(24, 24, "ShareScreen");
    // One flat colour survives the stretch from 24 by 24 to 60 by 60 unchanged, so the tests can
    // ask for the exact red in all of the image's pixels.
    for (auto& p : sprite.pixels()) p = kSpriteRed;
    const auto path = readOnly.path() / "content" / "resources" / "ShareScreen.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::TextureLoader::SavePng(sprite, path.string()));
  }

  // The callback holds references to two locals, so it has to run before this method returns. The
  // count of exactly one checks that the picture is handed over within the call and not repeated.
  std::shared_ptr<engine::Texture> Generate(const std::string& code) {
    std::shared_ptr<engine::Texture> picture;
    int calls = 0;
    share->GenerateShareScreen(code, [&](std::shared_ptr<engine::Texture> p) {
      picture = std::move(p);
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return picture;
  }

  // What has to hold after a picture, whether or not the sprite could be loaded. A camera left
  // awake or a canvas left visible would show up in the game's next frame.
  void ExpectPutBack() {
    EXPECT_FALSE(camera->gameObject()->activeSelf()) << "the camera's object sleeps again";
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(camera->targetTexture(), nullptr) << "the render target is detached";
    EXPECT_FALSE(canvas->activeSelf()) << "the share screen is hidden";
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite(), nullptr);
  }

  // Members are destroyed in reverse order, so the temporary folder outlives the engine, and the
  // engine outlives the renderer. The raw pointers at the end only refer to objects of the scene
  // and are not deleted here.
  engine::test::TempDir readOnly;
  engine::Engine runtime;
  engine::test::LogCapture log;
  std::unique_ptr<engine::SdlRenderer> renderer;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::Image* image = nullptr;
  engine::Label* label = nullptr;
  ReferralCodeCamera* share = nullptr;
};

// No picture is requested here: the fixture's activation of the root alone has to bring about this
// state.
TEST_F(ReferralCodeCameraTest, WakingPutsTheCameraToSleepAndHidesTheSprite) {
  EXPECT_FALSE(camera->gameObject()->activeSelf());
  EXPECT_FALSE(image->enabled());
}

TEST_F(ReferralCodeCameraTest, ThePictureHoldsTheShareScreenAndTheLocalizedCode) {
  ASSERT_TRUE(renderer);
  // A weak pointer watches the sprite without keeping it alive, which the check for its release
  // further down depends on.
  std::weak_ptr<engine::Sprite> loaded;
  // The sprite as the share screen shows it while the camera draws.
  camera->onPostRender.Add([&] { loaded = image->sprite(); });
  auto picture = Generate("LNF42");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), kW);
  EXPECT_EQ(picture->height(), kH);
  EXPECT_EQ(label->text(), "My code: LNF42");

  const int imageArea = (kImageRect.x1 - kImageRect.x0) * (kImageRect.y1 - kImageRect.y0);
  // 60 by 60 gives 3600 pixels, and all of them must match the sprite's red exactly, so a shifted,
  // shrunken or tinted image fails.
  EXPECT_EQ(CountWhere(*picture, kImageRect, IsRed), imageArea) << "the share sprite fills its image";
  // The label covers 72 by 30, or 2160 pixels. Forty is a low bar on purpose-neutral grounds: it
  // shows that text is there without tying the test to exact glyph shapes.
  EXPECT_GT(CountWhere(*picture, kLabelRect, IsLight), 40) << "the code's glyphs are drawn";
  EXPECT_EQ(CountWhere(*picture, kLabelRect, IsRed), 0);
  EXPECT_TRUE(IsBlue(picture->GetPixel(2, 2))) << "the share camera's own background";
  // Together with the pixel at 2, 2 this samples two opposite corners, both outside the image and
  // the label.
  EXPECT_TRUE(IsBlue(picture->GetPixel(kW - 2, kH - 2)));
  EXPECT_EQ(CountWhere(*picture, {0, 0, kW, kH}, IsTranslucent), 0) << "a picture without alpha";

  ExpectPutBack();
  EXPECT_TRUE(loaded.expired()) << "the loaded sprite is let go";

  // The next frame of the game shows nothing of the share screen.
  runtime.Tick();
  // This render goes through the game's own camera. Red would mean the canvas is still visible,
  // blue that the share camera is still drawing.
  renderer->Render();
  auto frame = renderer->ReadPixels();
  EXPECT_EQ(CountWhere(*frame, {0, 0, kW, kH}, IsRed), 0);
  EXPECT_EQ(CountWhere(*frame, {0, 0, kW, kH}, IsBlue), 0);
}

// Both pictures are kept and compared after the second call, so the second must not be drawn over
// the first one's pixels.
TEST_F(ReferralCodeCameraTest, EachPictureShowsItsOwnCode) {
  ASSERT_TRUE(renderer);
  auto first = Generate("A");
  auto second = Generate("WWWWWW");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(label->text(), "My code: WWWWWW");
  EXPECT_LT(CountWhere(*first, kLabelRect, IsLight), CountWhere(*second, kLabelRect, IsLight))
      << "the longer code lights more of the label";
  ExpectPutBack();
}

// Loading trouble costs only the sprite: the request still delivers a picture with the code on it,
// and the cleanup is the same as after a success.
TEST_F(ReferralCodeCameraTest, AMissingOrBrokenSpriteLeavesAPlainImageAndSaysSo) {
  ASSERT_TRUE(renderer);
  const auto path = readOnly.path() / "content" / "resources" / "ShareScreen.png";
  struct Case {
    const char* name;
    bool write;
    const char* logged;
  } cases[] = {
      {"missing", false, "The resource sprite \"ShareScreen\" cannot be read"},
      {"not a picture", true, "The resource sprite \"ShareScreen\" is no picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture has written a good sprite, so it is removed first. The first case leaves the
    // place empty, the second puts plain text under the .png name.
    std::filesystem::remove(path);
    if (c.write) ASSERT_TRUE(engine::File::WriteAllAtomic(path, "not a png"));
    auto picture = Generate("LNF42");
    ASSERT_NE(picture, nullptr);
    // The log is kept over both cases, which works because the two messages differ.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_EQ(CountWhere(*picture, kImageRect, IsRed), 0);
    // 40, 45 is the middle of the image rectangle: (10 + 70) / 2 and (15 + 75) / 2.
    EXPECT_TRUE(IsLight(picture->GetPixel(40, 45))) << "the image's own white";
    EXPECT_GT(CountWhere(*picture, kLabelRect, IsLight), 40) << "the code is still shown";
    ExpectPutBack();
  }
}

// Without a renderer the callback is not called at all, not even with a null picture, so a caller
// cannot wait for it. The tick makes sure that it does not come a frame later either.
TEST_F(ReferralCodeCameraTest, WithoutARendererNothingIsDrawnAndNoPictureComes) {
  renderer.reset();
  int calls = 0;
  share->GenerateShareScreen("LNF42", [&](std::shared_ptr<engine::Texture>) { ++calls; });
  runtime.Tick();
  EXPECT_EQ(calls, 0);
}

TEST_F(ReferralCodeCameraTest, TheGeneratorHandsTheRequestToItsCamera) {
  ASSERT_TRUE(renderer);
  // The test places no generator in the scene; Instance has to supply one, and the last line
  // checks that it stays the same object.
  ReferralCodeGenerator* generator = ReferralCodeGenerator::Instance();
  ASSERT_NE(generator, nullptr);
  std::shared_ptr<engine::Texture> picture;
  generator->GenerateShareScreen("LNF42", [&](std::shared_ptr<engine::Texture> p) { picture = std::move(p); });
  // Without a camera the request ends with a logged error and leaves the caller's picture
  // untouched.
  EXPECT_EQ(picture, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The referral code generator has no share camera"));

  // The same generator works as soon as it has a camera; the earlier failed request leaves nothing
  // behind that blocks it.
  generator->referralCodeCamera = share;
  generator->GenerateShareScreen("LNF42", [&](std::shared_ptr<engine::Texture> p) { picture = std::move(p); });
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(CountWhere(*picture, kImageRect, IsRed), (kImageRect.x1 - kImageRect.x0) * (kImageRect.y1 - kImageRect.y0));
  EXPECT_EQ(ReferralCodeGenerator::Instance(), generator);
}

}  // namespace
