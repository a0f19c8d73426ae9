#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/DataFolders.h"
#include "engine/tests/TestSupport.h"
#include "engine/gfx/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/hub/FlowManager.h"
#include "flow/scenes/GameScene.h"
#include "stage/background/Background.h"
#include "stage/background/BackgroundData.h"
#include "stage/services/StageAssets.h"
#include "storytool/settings/FablerSettings.h"

namespace {

// The active location as the asset loader would give it: one plain picture.
class OneLocation : public Framework::ILocationAssets {
 public:
  std::shared_ptr<const Framework::BackgroundData> activeBgData() const override { return data; }
  std::shared_ptr<engine::Sprite> activeBgSprite() const override { return sprite; }
  const std::vector<engine::Handle<engine::GameObject>>* activeBgObjects() const override { return nullptr; }

  std::shared_ptr<Framework::BackgroundData> data = std::make_shared<Framework::BackgroundData>();
  std::shared_ptr<engine::Sprite> sprite;
};

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEnabled(false);
    // The story tool's settings: defaults and the one zoom the stage starts in.
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData(dir.path());
    std::filesystem::create_directories(dir.path() / "content" / "settings");
    std::ofstream(dir.path() / "content" / "settings" / "FablerSettings.json") << R"({"m_zoomParams": [{"zoomType": "Normal", "characterScale": 1, "characterPositionY": -1, "backgroundScale": 1}]})";
    location->data->name = "Harbor";
    location->data->backgroundLight = {1, 1, 1, 1};
    // 20 x 12 units at one pixel per unit: larger than the camera's 10 units high.
    auto texture = std::make_shared<engine::Texture>(20, 12, "harbor");
    for (auto& p : texture->pixels()) p = kPicture;
    texture->MarkChanged();
    location->sprite = engine::Sprite::Create("harbor", texture, {0.5f, 0.5f}, 1.0f);
    Framework::StageAssets::Current().location = location;
  }
  void TearDown() override {
    Framework::StageAssets::Reset();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
    engine::Log::SetEnabled(true);
  }

  static constexpr engine::Color32 kPicture{200, 40, 60, 255};
  engine::test::TempDir dir;
  engine::Engine engine;
  std::shared_ptr<OneLocation> location = std::make_shared<OneLocation>();
};

// The story scene shows the loaded location behind everything: the main
// camera's picture of the first frame is the background's, not its clear colour.
TEST_F(GameSceneTest, ShownLocationFillsTheMainCamerasPicture) {
  auto renderer = engine::SdlRenderer::CreateHeadless(1136, 640);
  ASSERT_TRUE(renderer);
  Lanternfall::GameScene::RegisterBuiltins();
  engine::SceneManager::LoadScene(Lanternfall::FlowManager::GameScene);
  engine.Tick();
  Framework::Background* background = Framework::Background::instance();
  ASSERT_NE(background, nullptr);
  background->Show();
  engine.Tick();
  renderer->Render();
  auto frame = renderer->ReadPixels();
  for (auto [x, y] : {std::pair{568, 320}, std::pair{10, 10}, std::pair{1125, 630}}) {
    EXPECT_EQ(frame->GetPixel(x, y), kPicture) << "pixel " << x << "," << y;
  }
}

}  // namespace
