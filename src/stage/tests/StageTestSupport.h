#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/DataFolders.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tests/TestSupport.h"
#include "engine/time/VirtualClock.h"
#include "stage/background/Background.h"
#include "stage/background/BackgroundData.h"
#include "stage/services/StageAssets.h"
#include "storytool/settings/FablerSettings.h"

namespace stage_test {

// What the story asset loader would hold: the active location and the loaded characters.
class FakeLoader : public Framework::ILocationAssets, public Framework::ICharacterAssets {
 public:
  std::shared_ptr<const Framework::BackgroundData> activeBgData() const override { return data; }
  std::shared_ptr<engine::Sprite> activeBgSprite() const override { return sprite; }
  // Null means that there is no object list at all, which is not the same as an empty one;
  // hasObjects picks between them. The pointer leads into this loader and is valid only while the
  // loader lives.
  const std::vector<engine::Handle<engine::GameObject>>* activeBgObjects() const override {
    return hasObjects ? &objects : nullptr;
  }
  // A name that was not put into the map gives null.
  std::shared_ptr<const Framework::CharacterData> GetCharacter(const std::string& name) const override {
    auto it = characters.find(name);
    return it == characters.end() ? nullptr : it->second;
  }

  std::shared_ptr<Framework::BackgroundData> data;
  std::shared_ptr<engine::Sprite> sprite;
  std::vector<engine::Handle<engine::GameObject>> objects;
  bool hasObjects = true;
  std::map<std::string, std::shared_ptr<const Framework::CharacterData>> characters;
};

inline std::shared_ptr<engine::Sprite> PlainSprite(const char* name) {
  auto texture = std::make_shared<engine::Texture>(4, 4, name);
  return engine::Sprite::Create(name, texture, {0.5f, 0.5f}, 1.0f);
}

// Written to disk unchanged as FablerSettings.json. Scale and height differ in each entry, so a
// test can tell from them which zoom was applied.
constexpr const char* kSettings = R"({
  "m_zoomParams": [
    {"zoomType": "Normal", "characterScale": 1, "characterPositionY": -1, "backgroundScale": 1},
    {"zoomType": "Close", "characterScale": 1.5, "characterPositionY": -2, "backgroundScale": 1.2},
    {"zoomType": "ZoomInMax", "characterScale": 1.8, "characterPositionY": -2.5, "backgroundScale": 1.5}]
})";

// A running engine on the virtual clock at 60 frames a second, the story
// tool's settings, a screen of 64 x 48 and the loader stand-in installed.
class StageFixture : public ::testing::Test {
 protected:
  StageFixture() { NewEngine(); }

  // A fresh engine for the next case of a table.
  void NewEngine() {
    // The old engine is destroyed first. The assignment below alone would build the new one while
    // the old one still existed.
    engine.reset();
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  }

  void SetUp() override {
    // Drops settings that an earlier test may have left loaded, so that they cannot stand in for
    // the file written below.
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData(dir.path());
    std::filesystem::create_directories(dir.path() / "content" / "settings");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(dir.path() / "content" / "settings" / "FablerSettings.json") << kSettings;
    engine::Screen::SetResolution(64, 48);
    loader = std::make_shared<FakeLoader>();
    // One object answers both interfaces, and the fixture keeps its own pointer so that cases can
    // edit it later.
    Framework::StageAssets::Current().location = loader;
    Framework::StageAssets::Current().characters = loader;
    Framework::Background::s_EnableBlurTransitions = true;
    Framework::BackgroundObjectDrawer::s_EnableBGO = true;
  }
  void TearDown() override {
    // The engine goes first, while the loader and settings are still in place for anything its
    // objects do as they are destroyed.
    engine.reset();
    Framework::StageAssets::Reset();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
    // These switches are static, so a test that turned one off would otherwise pass that on to the
    // next.
    Framework::Background::s_EnableBlurTransitions = true;
    Framework::BackgroundObjectDrawer::s_EnableBGO = true;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Tick();
  }
  // Frames until `seconds` of game time have passed.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  // A background as the story scene holds it: the component on "Background",
  // the main sprite on its child "Sprite" and the blur on the main camera.
  Framework::Background* MakeBackground() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    mainCamera = cameraObject->AddComponent<engine::Camera>();
    mainCamera->SetMain(true);
    blur = cameraObject->AddComponent<engine::BlurEffect>();
    blur->SetEnabled(false);
    blur->set_blurSize(0);
    engine::GameObject* root = engine::GameObject::Create("Background");
    engine::GameObject* spriteObject = engine::GameObject::Create("Sprite");
    spriteObject->transform()->SetParent(root->transform(), false);
    sprite = spriteObject->AddComponent<engine::SpriteRenderer>();
    // Added last, because the component takes the sprite renderer and the blur made above.
    return root->AddComponent<Framework::Background>(sprite, blur);
  }

  // Replaces the loader's location with new data on each call, so data handed out earlier does not
  // change. A background picks it up when it is shown.
  void LoadLocation(engine::Color light = {1, 0.5f, 0.25f, 1}, engine::Color ambient = {0.2f, 0.4f, 0.6f, 1},
                    float brightness = 0.7f) {
    auto data = std::make_shared<Framework::BackgroundData>();
    data->name = "Park";
    data->backgroundLight = light;
    data->ambientLight = ambient;
    data->ambientBrightness = brightness;
    loader->data = data;
    loader->sprite = PlainSprite("park");
  }

  // Declared before the engine and the loader, so it is destroyed after both.
  engine::test::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<FakeLoader> loader;
  // These three are null until MakeBackground fills them. They do not own the components they
  // point to.
  engine::Camera* mainCamera = nullptr;
  engine::BlurEffect* blur = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
};

}  // namespace stage_test
