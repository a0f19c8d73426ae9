/*
 * Drives the camera, canvas, full image, sprite and particle scalers through real engine frames
 * and compares the fits with figures worked out by hand. The screen scalers watch the screen size:
 * a test changes the resolution, ticks the engine once, and reads back what the component wrote to
 * its camera, canvas scaler or sprite renderer. Values set by hand between ticks show when a
 * component leaves its target alone. ParticleScaler works differently: it records its effect when
 * it is added and rescales when a test calls UpdateScale or UpdateScale2. The last test loads the
 * components from a bundle template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "ui/toolkit/AdaptCameraScaler.h"
#include "ui/toolkit/AdaptCanvasScaler.h"
#include "ui/toolkit/AdaptFullImageCanvasScaler.h"
#include "ui/toolkit/AdaptSpriteScaler.h"
#include "ui/toolkit/ParticleScaler.h"
#include "ui/toolkit/SafeArea.h"

namespace {

using namespace Lanternfall::UI;
using engine::Vector2;
using engine::Vector3;

// Screens of every shape the game meets.
struct ScreenShape {
  // Passed to SCOPED_TRACE, so a failure inside a loop tells which shape it came from.
  const char* name;
  int width, height;
};
// The aspects lie on both sides of the limits the fits switch at: 2.0 for the camera and 1136 /
// 640 = 1.775 for the canvas. From portrait at 0.46 to veryWide at 2.37, each branch is taken at
// least once.
constexpr ScreenShape kShapes[] = {
    {"standard", 2048, 1024}, {"landscape", 1920, 1080}, {"veryWide", 2560, 1080},
    {"portrait", 1080, 2340}, {"square", 1000, 1000},    {"tablet", 2048, 1536},
};

class ScreenAdaptationTest : public ::testing::Test {
 protected:
  // The resolution is set through static functions and would carry over into later tests, so the
  // size read when the fixture was built is put back.
  ~ScreenAdaptationTest() override { engine::Screen::SetResolution(screenWidth, screenHeight); }

  // SetResolution alone adapts nothing here; the components notice the new size during the frame
  // that Tick runs.
  void Resize(int width, int height) {
    engine::Screen::SetResolution(width, height);
    engine.Tick();
  }

  engine::Camera* NewCamera() {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // None of the fits expected below is 1, so a camera that was never adapted fails the
    // comparison.
    camera->set_orthographicSize(1);
    return camera;
  }

  // A sprite of the given pixel size at 100 pixels per unit.
  static std::shared_ptr<engine::Sprite> Picture(int width, int height) {
    // The size in units is the pixel size over 100, so 1600 x 1000 pixels make a sprite of 16 x 10
    // units.
    auto texture = std::make_shared<engine::Texture>(width, height, "art");
    return engine::Sprite::Create("art", texture);
  }

  // Read before the engine member is built and before a test body can change the resolution, so
  // these hold the size to return to.
  const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
  engine::Engine engine;
};

TEST_F(ScreenAdaptationTest, CameraShowsTheStandardPictureOnEveryShape) {
  // Starts from a size that no shape has, so even the first Resize in the loop is a change of
  // screen.
  engine::Screen::SetResolution(1, 1);
  engine::Camera* camera = NewCamera();
  auto* scaler = camera->gameObject()->AddComponent<AdaptCameraScaler>();
  ASSERT_EQ(scaler->cameraScaler.Get(), camera);  // its own camera when none is set
  for (const ScreenShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Resize(shape.width, shape.height);
    // Without the casts the integer division would turn 1920 / 1080 into 1.
    const float aspect = float(shape.width) / float(shape.height);
    // At 100 pixels a unit: the 1024 pixel height on shapes up to 2:1, the 2048 width beyond.
    const float expected = aspect <= 2.0f ? 5.12f : 10.24f / aspect;
    EXPECT_NEAR(camera->orthographicSize(), expected, 1e-4);
    EXPECT_FLOAT_EQ(camera->aspect(), aspect);
    // The standard picture covers the view and fits it in one direction.
    const float viewHeight = 2 * camera->orthographicSize(), viewWidth = viewHeight * aspect;
    // The full standard view is 20.48 x 10.24 units. Landscape reaches the height and shows 10.24
    // * 1.778 = 18.2 units across; veryWide reaches the width and shows 20.48 / 2.370 = 8.64 units
    // down.
    EXPECT_LE(viewWidth, 20.48f + 1e-3f);
    EXPECT_LE(viewHeight, 10.24f + 1e-3f);
    EXPECT_TRUE(std::fabs(viewWidth - 20.48f) < 1e-3f || std::fabs(viewHeight - 10.24f) < 1e-3f);
  }
  // The two figures the game is tuned on.
  Resize(1920, 1080);
  EXPECT_NEAR(camera->orthographicSize(), 5.12, 1e-5);
  Resize(2560, 1080);
  // Half the standard width in units, 2048 * 0.005 = 10.24, over the aspect 2.370 gives 4.32.
  EXPECT_NEAR(camera->orthographicSize(), 2048 * 0.005 / (2560.0 / 1080.0), 1e-4);
  EXPECT_NEAR(camera->orthographicSize(), 4.32, 1e-5);
}

TEST_F(ScreenAdaptationTest, CameraReadaptsOnlyWhenTheScreenOrItsSettingsChange) {
  engine::Screen::SetResolution(1920, 1080);
  engine::Camera* camera = NewCamera();
  auto* scaler = camera->gameObject()->AddComponent<AdaptCameraScaler>();
  EXPECT_NEAR(camera->orthographicSize(), 5.12, 1e-5);  // at once on enabling

  // Nothing changed: a size set by hand stays.
  camera->set_orthographicSize(7);
  engine.Tick();
  EXPECT_EQ(camera->orthographicSize(), 7);

  // The steps run in order on one camera, and from the second to the third the screen stays 1080 x
  // 1920, so there the settings are what changes. A screen no wider in shape than the standard
  // takes standard height * 0.005 / zoom: 1024 * 0.005 / 2 = 2.56. A wider one takes standard
  // width * 0.005 / aspect / zoom: 5.12 / 1.778 / 2 = 1.44.
  const struct {
    const char* name;
    int width, height;
    Vector2 standard;
    float zoom;
    float expected;
  } steps[] = {
      {"rotated", 1080, 1920, {2048, 1024}, 1, 5.12f},
      {"zoomed in", 1080, 1920, {2048, 1024}, 2, 2.56f},
      {"narrower standard", 1080, 1920, {1024, 1024}, 2, 2.56f},
      {"back to landscape", 1920, 1080, {1024, 1024}, 2, 5.12f / (1920.0f / 1080.0f) / 2},
      {"taller standard", 1920, 1080, {1024, 2048}, 1, 1024 * 0.005f / (1920.0f / 1080.0f)},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Both settings are in place before Resize, because the comparison with the last values
    // happens in the frame it runs.
    scaler->standardCameraSize = step.standard;
    scaler->cameraSize = step.zoom;
    Resize(step.width, step.height);
    EXPECT_NEAR(camera->orthographicSize(), step.expected, 1e-4);
    // The last values are what the next frame compares with, so they must hold the size and zoom
    // just fitted.
    EXPECT_EQ(scaler->lastWidth, step.width);
    EXPECT_EQ(scaler->lastCameraSize, step.zoom);
  }

  // A minimised window keeps the last fit, and coming back to the same size changes nothing.
  camera->set_orthographicSize(3);
  // A fit to 0 x 0 would divide by a zero height. The size last fitted has to survive this frame
  // as well, or the return to 1920 x 1080 would count as a change and overwrite the 3.
  Resize(0, 0);
  EXPECT_EQ(camera->orthographicSize(), 3);
  EXPECT_TRUE(std::isfinite(camera->aspect()));
  Resize(1920, 1080);
  EXPECT_EQ(camera->orthographicSize(), 3);
}

TEST_F(ScreenAdaptationTest, CanvasKeepsItsMinimumSizeOnEveryShape) {
  // No shape is 1 x 1, so the loop's first Resize is a change the scaler has to react to.
  engine::Screen::SetResolution(1, 1);
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
  auto* canvasScaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
  auto* scaler = canvas->gameObject()->AddComponent<AdaptCanvasScaler>();
  // The scaler finds the CanvasScaler on its own object, which is why that component is added
  // first.
  ASSERT_EQ(scaler->scaler.Get(), canvasScaler);
  for (const ScreenShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Resize(shape.width, shape.height);
    // The canvas itself tells its size in canvas units.
    const Vector2 size = canvas->size();
    // The canvas size is the screen size over the scale factor. The factor is the smaller of width
    // / 1136 and height / 640, so neither side falls below its minimum and one side meets it
    // exactly.
    EXPECT_GE(size.x, 1136 - 0.01f);
    EXPECT_GE(size.y, 640 - 0.01f);
    EXPECT_TRUE(std::fabs(size.x - 1136) < 0.01f || std::fabs(size.y - 640) < 0.01f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), canvasScaler->scaleFactor());
  }
  // The smaller ratio wins. For 1920 x 1080 these are 1.690 and 1.6875, so the height decides; for
  // 2048 x 1536 they are 1.803 and 2.4, so the width does.
  const struct {
    int width, height;
    float factor;
  } figures[] = {
      {1920, 1080, 1080.0f / 640},  // 1.778 is just wider than 1136 / 640 = 1.775
      {2048, 1536, 2048.0f / 1136},
      {1136, 640, 1},
      {1080, 2340, 1080.0f / 1136},
  };
  for (const auto& f : figures) {
    SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
    Resize(f.width, f.height);
    EXPECT_FLOAT_EQ(canvasScaler->scaleFactor(), f.factor);
  }
  EXPECT_FLOAT_EQ(canvasScaler->scaleFactor(), 1080.0f / 1136);
  // Only the screen re-fits the canvas.
  canvasScaler->set_scaleFactor(4);
  scaler->minCanvasSize = {10, 10};
  engine.Tick();
  EXPECT_EQ(canvas->scaleFactor(), 4);
  Resize(2340, 1080);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 108);
}

TEST_F(ScreenAdaptationTest, FullImageCoversTheScreenOnEveryShape) {
  engine::Screen::SetResolution(1, 1);
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
  auto* canvasScaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
  // The rectangle's own 10 x 10 must not enter the fit; the size comes from the picture set next.
  engine::Image* image = engine::UIFactory::CreateImage("Backdrop", canvas->transform(), {10, 10});
  image->SetSprite(Picture(2048, 1152));
  // Kept inactive until the image is assigned, so that the component first wakes with something to
  // measure.
  canvas->gameObject()->SetActive(false);
  auto* scaler = canvas->gameObject()->AddComponent<AdaptFullImageCanvasScaler>();
  scaler->image = image;
  canvas->gameObject()->SetActive(true);
  EXPECT_EQ(scaler->image_size, (Vector2{2048, 1152}));
  for (const ScreenShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Resize(shape.width, shape.height);
    // The image in screen pixels covers the screen and matches it in one direction.
    const float w = 2048 * canvasScaler->scaleFactor(), h = 1152 * canvasScaler->scaleFactor();
    EXPECT_GE(w, shape.width - 0.01f);
    EXPECT_GE(h, shape.height - 0.01f);
    EXPECT_TRUE(std::fabs(w - shape.width) < 0.01f || std::fabs(h - shape.height) < 0.01f);
  }
  Resize(1080, 2340);
  // 1080 / 2048 is 0.527 and 2340 / 1152 is 2.031, so the height decides and the picture runs over
  // the sides.
  EXPECT_FLOAT_EQ(canvasScaler->scaleFactor(), std::max(1080.0f / 2048, 2340.0f / 1152));
  EXPECT_NEAR(canvasScaler->scaleFactor(), 2.031, 1e-3);

  // A new picture alone does not re-fit; the next screen change fits it.
  image->SetSprite(Picture(1000, 1000));
  engine.Tick();
  // The size is read again each frame, apart from the fit, so it is already the new one while the
  // factor is still the old one.
  EXPECT_EQ(scaler->image_size, (Vector2{1000, 1000}));
  EXPECT_NEAR(canvasScaler->scaleFactor(), 2.031, 1e-3);
  Resize(2340, 1080);
  // For the square picture the ratios are 2340 / 1000 = 2.34 and 1080 / 1000 = 1.08.
  EXPECT_FLOAT_EQ(canvasScaler->scaleFactor(), 2.34f);
  // The image gone, its last size serves.
  engine::Object::DestroyImmediate(image->gameObject());
  Resize(500, 2000);
  // The remembered 1000 x 1000 gives ratios of 0.5 and 2, so the fit goes on without the image.
  EXPECT_FLOAT_EQ(canvasScaler->scaleFactor(), 2);
}

TEST_F(ScreenAdaptationTest, FullImageWithoutASizeLeavesTheCanvasAlone) {
  engine::Screen::SetResolution(1920, 1080);
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
  auto* canvasScaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
  // 1.5 stands for a factor chosen elsewhere, which must survive as long as there is no picture to
  // fit.
  canvasScaler->set_scaleFactor(1.5f);
  engine::Image* image = engine::UIFactory::CreateImage("Backdrop", canvas->transform(), {10, 10});
  canvas->gameObject()->SetActive(false);
  auto* scaler = canvas->gameObject()->AddComponent<AdaptFullImageCanvasScaler>();
  scaler->image = image;  // no sprite: no preferred size
  canvas->gameObject()->SetActive(true);
  Resize(1080, 1920);
  EXPECT_EQ(canvasScaler->scaleFactor(), 1.5f);
  // The screen size is not recorded while no fit can be made. Had 1080 been stored here, the frame
  // after the sprite arrives would see no change and skip the fit.
  EXPECT_EQ(scaler->lastWidth, 0);
  // Once the image has a size, the screen is fitted in the next frame even though it did not change.
  image->SetSprite(Picture(540, 960));
  engine.Tick();
  // The picture has the screen's shape, so both ratios agree: 1080 / 540 = 1920 / 960 = 2.
  EXPECT_FLOAT_EQ(canvasScaler->scaleFactor(), 2);
}

TEST_F(ScreenAdaptationTest, SpriteCoversTheCameraViewOnEveryShape) {
  engine::Screen::SetResolution(1, 1);
  engine::Camera* camera = NewCamera();
  // The camera now changes its own size with the screen, so the sprite has to follow two things at
  // once.
  camera->gameObject()->AddComponent<AdaptCameraScaler>();
  engine::GameObject* backdrop = engine::GameObject::Create("Backdrop");
  auto* renderer = backdrop->AddComponent<engine::SpriteRenderer>();
  renderer->set_sprite(Picture(1600, 1000));
  // Inactive while the component is added, so renderCamera is set before it wakes.
  backdrop->SetActive(false);
  auto* scaler = backdrop->AddComponent<AdaptSpriteScaler>();
  scaler->renderCamera = camera;
  backdrop->SetActive(true);
  ASSERT_EQ(scaler->srScaler.Get(), renderer);
  for (const ScreenShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Resize(shape.width, shape.height);
    engine.Tick();  // the camera may fit after the sprite in a frame; the sprite follows in the next
    const float viewHeight = 2 * camera->orthographicSize(), viewWidth = viewHeight * camera->aspect();
    const Vector2 size = renderer->size();
    // One factor is applied to both sides, the larger of view width / 16 and view height / 10. On
    // veryWide the view is 20.48 x 8.64, so the factor is 1.28 and the sprite becomes 20.48 x
    // 12.8.
    EXPECT_NEAR(size.x / size.y, 1.6, 1e-4);  // the sprite keeps its shape
    EXPECT_GE(size.x, viewWidth - 1e-3f);
    EXPECT_GE(size.y, viewHeight - 1e-3f);
    EXPECT_TRUE(std::fabs(size.x - viewWidth) < 1e-3f || std::fabs(size.y - viewHeight) < 1e-3f);
    // The size of the camera last fitted to; a camera that has moved on from it makes the sprite
    // fit again.
    EXPECT_EQ(scaler->lastSize, camera->orthographicSize());
  }
}

TEST_F(ScreenAdaptationTest, SpriteFiguresAndReadaptation) {
  engine::Screen::SetResolution(1920, 1080);
  // No AdaptCameraScaler is added here, so the orthographic size stays what each step sets.
  engine::Camera* camera = NewCamera();
  camera->set_orthographicSize(5);
  engine::GameObject* backdrop = engine::GameObject::Create("Backdrop");
  auto* renderer = backdrop->AddComponent<engine::SpriteRenderer>();
  renderer->set_sprite(Picture(2048, 1024));
  EXPECT_EQ(renderer->size(), (Vector2{20.48f, 10.24f}));  // the sprite's own until set
  auto* scaler = backdrop->AddComponent<AdaptSpriteScaler>();
  engine.Tick();
  EXPECT_EQ(renderer->size(), (Vector2{20.48f, 10.24f}));  // no camera: nothing
  scaler->renderCamera = camera;
  // The view is 2 * orthographicSize high and that times the aspect wide. At 3000 x 1000 and size
  // 5 it is 30 x 10, so the 2:1 sprite is led by the width and becomes 30 x 15. At 1000 x 3000 and
  // size 2 it is 1.33 x 4, so the height leads and gives 8 x 4. In the zoomed step the screen
  // stays the same and only the camera changes.
  const struct {
    const char* name;
    int width, height;
    float orthographicSize;
    Vector2 expected;
  } steps[] = {
      {"landscape", 1920, 1080, 5, {20, 10}},
      {"square", 1000, 1000, 5, {20, 10}},
      {"very wide", 3000, 1000, 5, {30, 15}},
      {"camera zoomed", 3000, 1000, 2, {12, 6}},
      {"rotated", 1000, 3000, 2, {8, 4}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    camera->set_orthographicSize(step.orthographicSize);
    Resize(step.width, step.height);
    EXPECT_NEAR(renderer->size().x, step.expected.x, 1e-4);
    EXPECT_NEAR(renderer->size().y, step.expected.y, 1e-4);
  }
  // Unchanged screen and camera: a size set by hand stays.
  renderer->set_size({1, 1});
  engine.Tick();
  EXPECT_EQ(renderer->size(), (Vector2{1, 1}));
}

// An effect: a root system with a billboard renderer, a child with none, a
// grandchild with a stretched renderer, and an inactive child not recorded.
class ParticleScalerTest : public ScreenAdaptationTest {
 protected:
  engine::ParticleSystem* System(engine::GameObject* o, float size, float speed) {
    auto* system = o->AddComponent<engine::ParticleSystem>();
    system->set_startSize(size);
    system->set_startSpeed(speed);
    return system;
  }
  engine::ParticleSystemRenderer* Renderer(engine::GameObject* o, engine::ParticleSystemRenderMode mode, float length,
                                           float velocity) {
    auto* renderer = o->AddComponent<engine::ParticleSystemRenderer>();
    renderer->set_renderMode(mode);
    renderer->set_lengthScale(length);
    renderer->set_velocityScale(velocity);
    return renderer;
  }

  // Each value from 1 to 12 is used once, so a number in the recorded list names the setting it
  // came from. The scaler is added last because it records in AddComponent: systems, renderers,
  // the root scale and the inactive child must all be in place by then.
  void SetUp() override {
    rootSystem = System(root, 1, 2);
    rootRenderer = Renderer(root, engine::ParticleSystemRenderMode::Billboard, 3, 4);
    child->transform()->SetParent(root->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    childSystem = System(child, 5, 6);
    grandchild->transform()->SetParent(child->transform());
    grandchild->transform()->SetLocalPosition({-1, 1, 0});
    grandchildSystem = System(grandchild, 7, 8);
    grandchildRenderer = Renderer(grandchild, engine::ParticleSystemRenderMode::Stretch, 9, 10);
    off->transform()->SetParent(root->transform());
    off->transform()->SetLocalPosition({2, 2, 2});
    offSystem = System(off, 11, 12);
    off->SetActive(false);
    root->transform()->SetLocalScale({1, 2, 2});
    scaler = root->AddComponent<ParticleScaler>();
  }

  // Built after the inherited engine, since base class members come first; the objects are
  // therefore created inside a running engine.
  engine::GameObject* root = engine::GameObject::Create("Effect");
  engine::GameObject* child = engine::GameObject::Create("Sparks");
  engine::GameObject* grandchild = engine::GameObject::Create("Streaks");
  engine::GameObject* off = engine::GameObject::Create("Off");
  engine::ParticleSystem *rootSystem, *childSystem, *grandchildSystem, *offSystem;
  engine::ParticleSystemRenderer *rootRenderer, *grandchildRenderer;
  ParticleScaler* scaler = nullptr;
};

TEST_F(ParticleScalerTest, RecordsTheActiveSystemsInOrder) {
  // The walk goes down the hierarchy, parent before child. A system gives its start size and
  // speed, then its renderer, if there is one, gives length and velocity scale, so the child
  // without a renderer adds just 5 and 6.
  EXPECT_EQ(scaler->initialSizes, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FLOAT_EQ(scaler->initialScale, 3);  // |(1, 2, 2)|
  EXPECT_EQ(scaler->initalScaleVector3, (Vector3{1, 2, 2}));
}

TEST_F(ParticleScalerTest, UpdateScaleFollowsTheLengthOfTheScale) {
  const struct {
    const char* name;
    Vector3 scale;
    // The length of the new scale over the recorded length 3: (2, 4, 4) has length 6 and gives 2.
    // In the one axis case 6.4807407 squared is 42, so the length is the root of 47.
    float ratio;
  } cases[] = {
      {"doubled", {2, 4, 4}, 2},
      {"halved", {0.5f, 1, 1}, 0.5f},
      {"one axis", {1, 2, 6.4807407f}, std::sqrt(1 + 4 + 42.0f) / 3},
      {"recorded", {1, 2, 2}, 1},
  };
  // The cases run on the same effect without a reset. They come out right because each call
  // multiplies the recorded values, not the current ones; the recorded case at the end brings back
  // the original numbers.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root->transform()->SetLocalScale(c.scale);
    scaler->UpdateScale();
    EXPECT_NEAR(rootSystem->startSize(), c.ratio * 1, 1e-5);
    EXPECT_NEAR(rootSystem->startSpeed(), c.ratio * 2, 1e-5);
    EXPECT_NEAR(rootRenderer->lengthScale(), c.ratio * 3, 1e-5);
    EXPECT_NEAR(rootRenderer->velocityScale(), c.ratio * 4, 1e-5);
    EXPECT_NEAR(childSystem->startSize(), c.ratio * 5, 1e-5);
    EXPECT_NEAR(childSystem->startSpeed(), c.ratio * 6, 1e-5);
    EXPECT_NEAR(grandchildSystem->startSize(), c.ratio * 7, 1e-5);
    EXPECT_NEAR(grandchildSystem->startSpeed(), c.ratio * 8, 1e-5);
    // Its recorded 9 still takes a place in the list, so the velocity scale after it is read from
    // the right position.
    EXPECT_EQ(grandchildRenderer->lengthScale(), 9);  // a stretched renderer keeps its length
    EXPECT_NEAR(grandchildRenderer->velocityScale(), c.ratio * 10, 1e-5);
    EXPECT_EQ(offSystem->startSize(), 11);
    EXPECT_EQ(offSystem->startSpeed(), 12);
  }
}

TEST_F(ParticleScalerTest, UpdateScale2MovesThePartsAndRestoresTheRootScale) {
  root->transform()->SetLocalScale({2, 4, 4});
  scaler->UpdateScale2();
  EXPECT_NEAR(childSystem->startSize(), 10, 1e-5);
  EXPECT_EQ(root->transform()->localScale(), (Vector3{1, 2, 2}));
  // Positions grow per axis by new scale over recorded scale, here (2, 4, 4) / (1, 2, 2) = (2, 2,
  // 2). The root scale is then put back, or the children would be enlarged twice.
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{2, 4, 6}));
  EXPECT_EQ(grandchild->transform()->localPosition(), (Vector3{-2, 2, 0}));
  EXPECT_EQ(off->transform()->localPosition(), (Vector3{4, 4, 4}));  // inactive parts move too
  EXPECT_EQ(root->transform()->localPosition(), (Vector3{0, 0, 0}));

  root->transform()->SetLocalScale({1, 1, 4});
  scaler->UpdateScale2();
  // Positions build on where the parts are now, unlike the particle values: the ratio (1, 0.5, 2)
  // turns (2, 4, 6) into (2, 2, 12), not the original (1, 2, 3) into (1, 1, 6).
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{2, 2, 12}));
}

TEST_F(ParticleScalerTest, SystemsThatAreNotThoseRecordedAreNotOverrun) {
  engine::test::LogCapture log;
  // Four active systems now ask for 12 values while 10 are recorded. The extra system comes last
  // in the walk, so the earlier ones still find their own values and are scaled before the list
  // runs out.
  off->SetActive(true);  // now one system more than recorded
  root->transform()->SetLocalScale({2, 4, 4});
  scaler->UpdateScale();
  EXPECT_NEAR(grandchildSystem->startSize(), 14, 1e-5);
  EXPECT_EQ(offSystem->startSize(), 11);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not those recorded"));

  // Recorded at scale 0: nothing to grow from, nothing becomes infinite.
  engine::GameObject* flat = engine::GameObject::Create("Flat");
  flat->transform()->SetLocalScale({0, 0, 0});
  auto* system = System(flat, 1, 1);
  auto* flatScaler = flat->AddComponent<ParticleScaler>();
  flat->transform()->SetLocalScale({1, 1, 1});
  flatScaler->UpdateScale2();
  // The recorded length is 0, so the ratio would be 1 / 0; the start size is left alone, while the
  // root scale still returns to the recorded zero.
  EXPECT_EQ(system->startSize(), 1);
  EXPECT_EQ(flat->transform()->localScale(), (Vector3{0, 0, 0}));
}

// The parts content places through templates, with their settings.
TEST_F(ScreenAdaptationTest, TemplatesCarryTheScalersAndTheirSettings) {
  engine::AssetBundleWriter w("fit");
  // The JSON keys carry the names of the component fields, and arrays of two fill a Vector2.
  // Components listed with just a type show that settings may be left out.
  w.Add("Rig", "GameObject", "",
        R"({"name":"Rig","components":[)"
        R"({"type":"AdaptCameraScaler","standardCameraSize":[1024,1024],"cameraSize":2},)"
        R"({"type":"AdaptCanvasScaler","minCanvasSize":[800,600]},)"
        R"({"type":"AdaptFullImageCanvasScaler"},{"type":"AdaptSpriteScaler"},)"
        R"({"type":"SafeArea","safeAreaId":1}],)"
        R"("children":[{"name":"Fx","components":[)"
        R"({"type":"ParticleSystem","startSize":0.5,"startSpeed":3},)"
        R"({"type":"ParticleSystemRenderer","renderMode":"Stretch","lengthScale":4,"velocityScale":1},)"
        R"({"type":"ParticleScaler"}]}]})");
  // An unknown render mode lies in the same bundle as the good template; it raises its error when
  // that asset is loaded, not when the bundle is opened.
  w.Add("Bad", "GameObject", "",
        R"({"name":"Bad","components":[{"type":"ParticleSystemRenderer","renderMode":"Sideways"}]})");
  auto bundle = engine::AssetBundle::LoadFromMemory(w.Build());
  engine::Handle<engine::GameObject> rig = bundle->LoadAsset<engine::GameObject>("Rig");
  ASSERT_TRUE(rig);
  const auto* camera = rig->GetComponent<AdaptCameraScaler>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->standardCameraSize, (Vector2{1024, 1024}));
  EXPECT_EQ(camera->cameraSize, 2);
  EXPECT_EQ(rig->GetComponent<AdaptCanvasScaler>()->minCanvasSize, (Vector2{800, 600}));
  EXPECT_NE(rig->GetComponent<AdaptFullImageCanvasScaler>(), nullptr);
  EXPECT_NE(rig->GetComponent<AdaptSpriteScaler>(), nullptr);
  EXPECT_EQ(rig->GetComponent<SafeArea>()->safeAreaId, 1);
  const engine::GameObject* fx = rig->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(fx->GetComponent<engine::ParticleSystem>()->startSpeed(), 3);
  const auto* renderer = fx->GetComponent<engine::ParticleSystemRenderer>();
  EXPECT_EQ(renderer->renderMode(), engine::ParticleSystemRenderMode::Stretch);
  EXPECT_EQ(renderer->lengthScale(), 4);
  EXPECT_NE(fx->GetComponent<ParticleScaler>(), nullptr);
  EXPECT_THROW(bundle->LoadAsset<engine::GameObject>("Bad"), engine::AssetBundleException);
}

}  // namespace
