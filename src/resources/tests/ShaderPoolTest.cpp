/*
 * Runs the shader pool against real bundles: content is built in temporary folders, a placed
 * component starts the resource system, and ShaderManager::Init then pools the shaders of the
 * shader bundle. Find looks among the pooled shaders first and falls back to the renderer's own,
 * which also serve before Init and after a failed one. The order is fixed: StartResources has to
 * finish before RunInit. Separate tests feed malformed entries straight to the bundle loader and
 * call the component's OnLoaded by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/tests/TestSupport.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "resources/game/GameResource.h"
#include "resources/game/GameResourceTest.h"
#include "resources/game/ShaderManager.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "BundleTestSupport.h"
#include "ContentTestSupport.h"
#include "ResourcesTestSupport.h"
#include "ZipTestSupport.h"

namespace RM = Vantorel::Kelt::ResourceManagement;
using engine::Shader;
using Lanternfall::GameResource;
using Lanternfall::ShaderManager;

namespace {

std::string ShaderBundle() {
  engine::AssetBundleWriter writer("shader");
  writer.Add("ShaderVariants", "ShaderVariantCollection", "", R"({"shaders": ["Custom/Glow"]})");
  // This entry and glow-late claim the same shader name with different bases, so the kind of the
  // shader found tells which of them won.
  writer.Add("glow", "Shader", "", R"({"name": "Custom/Glow", "base": "UI/Default"})");
  writer.Add("glow-late", "Shader", "", R"({"name": "Custom/Glow", "base": "Sprites/Default"})");
  // A bundle shader of a renderer shader's name is found first.
  writer.Add("override", "Shader", "", R"({"name": "Unlit/VertexColor", "base": "Lanternfall/Character"})");
  writer.Add("Custom/Plain", "Shader", "", R"({"base": "Sprites/Default"})");
  // StartResources waits for this text in the log by default.
  writer.Add("readme", "TextAsset", "", "shaders for the cut-out masks");
  return writer.Build();
}

std::string Abm(const std::vector<std::string>& bundles) {
  RM::AssetBundleManifest abm;
  for (const auto& name : bundles) abm.assetBundles.Set(name, {name, {}});
  return abm.ToJson();
}

// The resource state is static and outlives a test, so it is reset before and after. Member order
// matters too: runner is declared last, so it would be destroyed before the folders and the log.
class ShaderPool : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    // The runner goes before the reset, so nothing it still runs can meet state that is already
    // cleared.
    runner.reset();
    Reset();
  }
  static void Reset() {
    RM::AssetBundleManager::ResetState();
    Lanternfall::GameReourceExtensions::isInited = false;
    ShaderManager::Reset();
  }
  // Installs the content through a placed test component, as a content check
  // would, until the component logs the line (or the start-up ends, without one).
  void StartResources(const std::vector<ResourcesTest::Content>& content, engine::LogLevel level = engine::LogLevel::Info,
                      const std::string& line = "shaders for the cut-out masks") {
    ResourcesTest::BuildContent(folders.readOnly(), 1, content);
    // The runner brings the engine runtime, so it is made before the object. The component's names
    // are set before the first Tick.
    runner = std::make_unique<ResourcesTest::RoutineRunner>();
    auto* object = engine::GameObject::Create("check");
    auto* check = object->AddComponent<Lanternfall::GameResourceTest>();
    check->assetBundleName = "shader";
    check->assetName = "readme";
    // The zips are extracted on workers: frames go on until they are done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Running out of time raises no error here, so a test has to assert what it waited for.
    while (std::chrono::steady_clock::now() < deadline) {
      if (line.empty() ? GameResource::Instance()->isInited() : log.Contains(level, line)) break;
      runner->runtime.Tick();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  std::string RunInit() {
    std::string error;
    // The string is passed as a parameter, not captured: captures live in the lambda object, which
    // may be gone while the coroutine still runs, but the reference parameter is kept in the
    // coroutine's frame. An empty result means that Init did not throw.
    EXPECT_TRUE(runner->RunToEnd([](std::string& error) -> engine::Routine {
      try {
        co_await ShaderManager::Init();
      } catch (const std::exception& e) {
        error = e.what();
      }
    }(error)));
    return error;
  }

  engine::test::LogCapture log;
  ResourcesTest::DataFolderFixture folders;
  std::unique_ptr<ResourcesTest::RoutineRunner> runner;
};

TEST_F(ShaderPool, FindsBundleShadersFirstAfterInit) {
  StartResources({{"Android.abm", Abm({"shader"}), "", "base"}, {"shader", ShaderBundle(), "shader", "base"}});
  ASSERT_TRUE(log.Contains(engine::LogLevel::Info, "shaders for the cut-out masks"));
  ASSERT_TRUE(GameResource::Instance()->isInited());

  // Before Init only the renderer's shaders are known.
  EXPECT_EQ(ShaderManager::Find("Unlit/VertexColor"), Shader::Find("Unlit/VertexColor"));
  EXPECT_EQ(ShaderManager::Find("Custom/Glow"), nullptr);

  ASSERT_EQ(RunInit(), "");
  const Shader* glow = ShaderManager::Find("Custom/Glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->kind(), Shader::Kind::UiDefault) << "the first shader of a name wins";
  const Shader* overridden = ShaderManager::Find("Unlit/VertexColor");
  ASSERT_NE(overridden, nullptr);
  // The name is the same but the object is not: the bundle's shader hides the renderer's, and its
  // kind comes from the base it names.
  EXPECT_NE(overridden, Shader::Find("Unlit/VertexColor"));
  EXPECT_EQ(overridden->kind(), Shader::Kind::Character);
  EXPECT_TRUE(overridden->HasProperty("_Color2"));
  ASSERT_NE(ShaderManager::Find("Custom/Plain"), nullptr) << "named after its entry";
  EXPECT_EQ(ShaderManager::Find("Sprites/Default"), Shader::Find("Sprites/Default"));
  EXPECT_EQ(ShaderManager::Find("Nowhere/Shader"), nullptr);

  auto variants = GameResource::Instance()->LoadAssetImmediately<engine::ShaderVariantCollection>("shader", "ShaderVariants");
  ASSERT_NE(variants, nullptr);
  EXPECT_TRUE(variants->isWarmedUp());
  EXPECT_EQ(variants->shaders(), std::vector<std::string>{"Custom/Glow"});
  // The component's load and the pool's each keep their reference.
  EXPECT_EQ(RM::AssetBundleManager::ReferenceCountOf("shader"), 2);
}

TEST_F(ShaderPool, InitFailsForAnUnlistedBundle) {
  // Without a shader bundle the component cannot log its text, so the empty line makes
  // StartResources wait for isInited instead.
  StartResources({{"Android.abm", Abm({"other"}), "", "base"}, {"other", ResourcesTest::BundleBytes("other"), "other", "base"}},
                 engine::LogLevel::Info, "");
  // An empty error would give npos too, so this checks both that Init failed and that its message
  // names the bundle.
  EXPECT_NE(RunInit().find("shader"), std::string::npos);
  EXPECT_EQ(ShaderManager::Find("Custom/Glow"), nullptr);
  EXPECT_EQ(ShaderManager::Find("UI/Default"), Shader::Find("UI/Default"));
}

TEST_F(ShaderPool, TheTestComponentLogsAMissingAsset) {
  engine::AssetBundleWriter writer("shader");
  // This bundle has neither the readme nor a shader nor variants.
  writer.Add("other", "TextAsset", "", "x");
  StartResources({{"Android.abm", Abm({"shader"}), "", "base"}, {"shader", writer.Build(), "shader", "base"}},
                 engine::LogLevel::Warning, "No text asset readme in shader");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No text asset readme in shader"));

  // The variants are optional; the shaders are pooled all the same.
  EXPECT_EQ(RunInit(), "");
}

TEST(ShaderAssets, RefusesBadEntries) {
  struct Case {
    const char* name;
    const char* type;
    const char* payload;
    // Text the exception must contain. Searching for an empty text succeeds at once, so the last
    // row checks the exception type alone.
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           {"an unknown base", "Shader", R"({"base": "Nowhere/Shader"})", "Nowhere/Shader"},
           {"no base", "Shader", R"({"name": "x"})", "base"},
           {"an unknown key", "Shader", R"({"base": "UI/Default", "pass": 1})", "pass"},
           {"variants that are not names", "ShaderVariantCollection", R"({"shaders": [1]})", "shader"},
           {"not JSON", "ShaderVariantCollection", "{", ""},
       }) {
    SCOPED_TRACE(c.name);
    engine::AssetBundleWriter writer("shader");
    writer.Add("entry", c.type, "", c.payload);
    // This stands outside the try because the bundle itself must load; the bad entry is refused
    // when its asset is loaded.
    auto bundle = engine::AssetBundle::LoadFromMemory(writer.Build());
    try {
      if (std::string(c.type) == "Shader")
        bundle->LoadAllAssets<Shader>();
      else
        bundle->LoadAsset<engine::ShaderVariantCollection>("entry");
      // ADD_FAILURE lets the remaining rows run, where FAIL would leave the test.
      ADD_FAILURE() << "loaded";
    } catch (const engine::AssetBundleException& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace

namespace {

TEST(ResourceCheckComponent, OnLoadedPlacesACopyOfTheTemplate) {
  engine::Engine runtime;
  engine::test::LogCapture log;
  auto* check = engine::GameObject::Create("check")->AddComponent<Lanternfall::GameResourceTest>();
  engine::GameObject* prefab = engine::GameObject::CreateTemplate("Loaded");
  check->OnLoaded(prefab);
  int copies = 0;
  // The ending (Clone) tells the copy from the template, and the comparison adds 1 or 0 for each
  // transform.
  for (auto* t : engine::Object::FindObjectsOfType<engine::Transform>()) copies += t->gameObject()->name() == "Loaded(Clone)";
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OnLoaded"));
}

}  // namespace
