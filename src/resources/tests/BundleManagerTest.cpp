#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/tests/TestSupport.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/manifest/ManifestException.h"
#include "BundleTestSupport.h"
#include "ResourcesTestSupport.h"
#include "ZipTestSupport.h"

namespace fs = std::filesystem;
namespace RM = Vantorel::Kelt::ResourceManagement;
using RM::AssetBundleManager;
using RM::EncryptType;

namespace {

class BundleManager : public ::testing::Test {
 protected:
  void SetUp() override { AssetBundleManager::ResetState(); }
  void TearDown() override { AssetBundleManager::ResetState(); }

  // Writes the bundle file and lists it in both manifests.
  void Bundle(const std::string& name, EncryptType type = EncryptType::None, std::vector<std::string> dependencies = {},
              const std::vector<std::vector<std::string>>& extra = {}) {
    const fs::path file = folders.content() / name;
    folders.Write(file, ResourcesTest::Protect(type, name, ResourcesTest::BundleBytes(name, extra)));
    RM::LocalResourceData entry;
    entry.path = file.string();
    entry.size = fs::file_size(file);
    entry.encrypType = type;
    resources->Set(name, entry);
    bundles->assetBundles.Set(name, {name, std::move(dependencies)});
  }
  void Init() {
    auto keep = std::make_pair(resources, bundles);
    AssetBundleManager::Initialize(std::shared_ptr<const RM::LocalAssetBundleManifest>(
        new RM::LocalAssetBundleManifest(*resources, *bundles),
        [keep](const RM::LocalAssetBundleManifest* view) { delete view; }));
  }
  void Frame() { runner.runtime.Tick(); }
  static int Count(const std::string& name) { return AssetBundleManager::ReferenceCountOf(name); }
  static bool Loaded(const std::string& name) { return AssetBundleManager::GetLoadedAssetBundle(name) != nullptr; }
  static std::string Text(const std::shared_ptr<RM::AssetBundleLoadAssetOperation>& operation) {
    auto text = operation->GetAsset<engine::TextAsset>();
    return text ? text->text() : "<none>";
  }

  ResourcesTest::DataFolderFixture folders;
  ResourcesTest::RoutineRunner runner;
  std::shared_ptr<RM::LocalResourceManifest> resources = std::make_shared<RM::LocalResourceManifest>();
  std::shared_ptr<RM::AssetBundleManifest> bundles = std::make_shared<RM::AssetBundleManifest>();
};

TEST_F(BundleManager, TwoLoadsInOneFrameShareOneRequest) {
  Bundle("ui");
  Init();
  AssetBundleManager::LoadAssetBundle("ui");
  AssetBundleManager::LoadAssetBundle("ui");
  EXPECT_TRUE(AssetBundleManager::IsPending("ui"));
  EXPECT_EQ(Count("ui"), 2);
  EXPECT_FALSE(Loaded("ui"));
  Frame();
  EXPECT_FALSE(AssetBundleManager::IsPending("ui"));
  auto bundle = AssetBundleManager::GetLoadedAssetBundle("ui")->assetBundle;
  ASSERT_NE(bundle, nullptr);

  AssetBundleManager::UnloadAssetBundle("ui", true);
  EXPECT_EQ(Count("ui"), 1);
  EXPECT_TRUE(Loaded("ui"));
  EXPECT_FALSE(bundle->isUnloaded());
  AssetBundleManager::UnloadAssetBundle("ui", true);
  EXPECT_EQ(Count("ui"), 0);
  EXPECT_FALSE(Loaded("ui"));
  EXPECT_TRUE(bundle->isUnloaded());

  // Releasing more often than loading, or a name never loaded, leaves 0.
  AssetBundleManager::UnloadAssetBundle("ui", true);
  AssetBundleManager::UnloadAssetBundle("never", true);
  EXPECT_EQ(Count("ui"), 0);
  EXPECT_EQ(Count("never"), 0);
  EXPECT_FALSE(Loaded("never"));
}

TEST_F(BundleManager, DependenciesCountAndGateTheBundle) {
  Bundle("a");
  Bundle("b");
  Bundle("top", EncryptType::None, {"a", "b"});
  Init();
  auto operation = AssetBundleManager::LoadAssetAsync("top", "top_text", typeid(engine::TextAsset));
  EXPECT_EQ(Count("top"), 1);
  EXPECT_EQ(Count("a"), 1);
  EXPECT_EQ(Count("b"), 1);
  EXPECT_TRUE(AssetBundleManager::IsPending("a"));
  EXPECT_TRUE(AssetBundleManager::IsPending("b"));
  Frame();
  EXPECT_TRUE(Loaded("a") && Loaded("b") && Loaded("top"));
  EXPECT_TRUE(operation->IsDone());
  EXPECT_EQ(Text(operation), "text of top");

  // Without every remembered dependency loaded the bundle does not count as loaded.
  AssetBundleManager::UnloadAssetBundleImmediately("b", false);
  EXPECT_FALSE(Loaded("top"));
  EXPECT_NE(Count("top"), 0);
  AssetBundleManager::LoadAssetBundle("b");
  EXPECT_FALSE(Loaded("top"));
  Frame();
  EXPECT_TRUE(Loaded("top"));

  // One release takes one off the bundle and each dependency, and unloads all three.
  AssetBundleManager::UnloadAssetBundle("top", false);
  EXPECT_EQ(Count("top"), 0);
  EXPECT_EQ(Count("a"), 0);
  EXPECT_EQ(Count("b"), 0);
  EXPECT_FALSE(Loaded("top") || Loaded("a") || Loaded("b"));
}

TEST_F(BundleManager, SharedDependencyStaysUntilItsLastUser) {
  Bundle("c");
  Bundle("x", EncryptType::None, {"c"});
  Bundle("y", EncryptType::None, {"c"});
  Init();
  AssetBundleManager::LoadAssetBundle("x");
  AssetBundleManager::LoadAssetBundle("y");
  Frame();
  EXPECT_EQ(Count("c"), 2);
  AssetBundleManager::UnloadAssetBundle("x", true);
  EXPECT_FALSE(Loaded("x"));
  EXPECT_TRUE(Loaded("c"));
  EXPECT_EQ(Count("c"), 1);
  AssetBundleManager::UnloadAssetBundle("y", true);
  EXPECT_FALSE(Loaded("c"));
  EXPECT_EQ(Count("c"), 0);
}

TEST_F(BundleManager, ReleaseWhilePendingLeavesTheBundleLoadedAtZero) {
  Bundle("dep");
  Bundle("top", EncryptType::None, {"dep"});
  Init();
  AssetBundleManager::LoadAssetBundle("top");
  AssetBundleManager::UnloadAssetBundle("top", true);
  EXPECT_EQ(Count("top"), 0);
  EXPECT_EQ(Count("dep"), 0);
  Frame();
  // Nothing was unloaded: both become loaded with no reference and stay so.
  EXPECT_TRUE(Loaded("top"));
  EXPECT_TRUE(Loaded("dep"));
  Frame();
  EXPECT_TRUE(Loaded("top"));
  // The remembered list was forgotten at 0; the next load remembers it again,
  // and its release unloads both.
  AssetBundleManager::LoadAssetBundle("top");
  EXPECT_EQ(Count("dep"), 1);
  AssetBundleManager::UnloadAssetBundle("top", true);
  EXPECT_FALSE(Loaded("top"));
  EXPECT_FALSE(Loaded("dep"));
}

TEST_F(BundleManager, ImmediateUnloadGivesBackEveryReference) {
  Bundle("dep");
  Bundle("top", EncryptType::None, {"dep"});
  Bundle("other", EncryptType::None, {"dep"});
  Init();
  AssetBundleManager::LoadAssetBundle("top");
  AssetBundleManager::LoadAssetBundle("top");
  AssetBundleManager::LoadAssetBundle("other");
  Frame();
  EXPECT_EQ(Count("dep"), 3);
  AssetBundleManager::UnloadAssetBundleImmediately("top", true);
  EXPECT_EQ(Count("top"), 0);
  EXPECT_EQ(Count("dep"), 1);
  EXPECT_FALSE(Loaded("top"));
  EXPECT_TRUE(Loaded("dep"));
  // A bundle that is not loaded keeps its dependencies' counts.
  AssetBundleManager::UnloadAssetBundleImmediately("never", true);
  EXPECT_EQ(Count("dep"), 1);
}

struct ProtectionCase {
  std::string label;
  std::string bundle;
  EncryptType type;
  bool opens;
  friend void PrintTo(const ProtectionCase& c, std::ostream* os) { *os << c.label; }
};

class BundleProtection : public BundleManager, public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(BundleProtection, LoadsOrEndsWithNoAsset) {
  const ProtectionCase& c = GetParam();
  Bundle(c.bundle, c.type);
  Init();
  engine::test::LogCapture log;
  auto operation = AssetBundleManager::LoadAssetAsync(c.bundle, c.bundle + "_text", typeid(engine::TextAsset));
  Frame();
  ASSERT_TRUE(operation->IsDone());
  EXPECT_EQ(Text(operation), c.opens ? "text of " + c.bundle : "<none>");
  ASSERT_NE(AssetBundleManager::GetLoadedAssetBundle(c.bundle), nullptr);
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle(c.bundle)->assetBundle != nullptr, c.opens);
  const bool refused = c.type == EncryptType::XXTEA || static_cast<int>(c.type) > 3;
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "!!!!!!!!!!!!!!!!!!!!!!error!!!!!!!!!!!!!!!!!!!!!!!!!!!"), refused);
  EXPECT_EQ(log.Contains(engine::LogLevel::Info, "LocalAssetBundleCreateRequest:" + c.bundle),
            c.type == EncryptType::OFFSET);
  // Unloading closes what it opened, whatever the outcome.
  AssetBundleManager::UnloadAssetBundle(c.bundle, true);
  EXPECT_FALSE(Loaded(c.bundle));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BundleProtection,
    ::testing::Values(ProtectionCase{"Plain", "plain", EncryptType::None, true},
                      ProtectionCase{"Xor", "xored", EncryptType::XOR, true},
                      ProtectionCase{"Offset", "moved", EncryptType::OFFSET, true},
                      // Upper case first letter: the same filler as "moved".
                      ProtectionCase{"OffsetUpperCase", "Moved", EncryptType::OFFSET, true},
                      ProtectionCase{"XxteaRefused", "sealed", EncryptType::XXTEA, false},
                      ProtectionCase{"UnknownKindRefused", "odd", static_cast<EncryptType>(7), false}),
    [](const auto& info) { return info.param.label; });

TEST_F(BundleManager, BundlesTheEngineCannotOpenEndTheirOperations) {
  Bundle("damaged");
  folders.Write(folders.content() / "damaged", "not a bundle at all");
  Bundle("gone", EncryptType::XOR);
  fs::remove(folders.content() / "gone");
  Init();
  for (const std::string name : {"damaged", "gone"}) {
    auto operation = AssetBundleManager::LoadAssetAsync(name, name + "_text", typeid(engine::TextAsset));
    Frame();
    EXPECT_TRUE(operation->IsDone()) << name;
    EXPECT_EQ(Text(operation), "<none>") << name;
    EXPECT_TRUE(Loaded(name)) << name;
    AssetBundleManager::UnloadAssetBundle(name, true);
    EXPECT_FALSE(Loaded(name)) << name;
  }
}

TEST_F(BundleManager, NamesMissingFromAManifest) {
  Bundle("listed");
  Bundle("noabm");
  bundles->assetBundles.Remove("noabm");
  Init();
  // Not in the resource manifest: refused when its request is to start, after counting.
  EXPECT_THROW(AssetBundleManager::LoadAssetAsync("unknown", "x", typeid(engine::TextAsset)), RM::ManifestException);
  EXPECT_EQ(Count("unknown"), 1);
  EXPECT_FALSE(AssetBundleManager::IsPending("unknown"));
  // Not in the bundle manifest: the bundle is asked for, then the lookup fails.
  EXPECT_THROW(AssetBundleManager::LoadAssetBundle("noabm"), RM::ManifestException);
  EXPECT_EQ(Count("noabm"), 1);
  EXPECT_TRUE(AssetBundleManager::IsPending("noabm"));
  // The frame goes on for everyone else.
  auto fine = AssetBundleManager::LoadAssetAsync("listed", "listed_text", typeid(engine::TextAsset));
  Frame();
  EXPECT_EQ(Text(fine), "text of listed");
}

TEST_F(BundleManager, ImmediateLoadsCountNothing) {
  Bundle("ui", EncryptType::None, {}, {{"more", "TextAsset", "more text"}});
  Init();
  EXPECT_TRUE(AssetBundleManager::LoadAllAssetsImmediately<engine::TextAsset>("ui").empty());
  try {
    AssetBundleManager::LoadAssetImmediately<engine::TextAsset>("ui", "more");
    ADD_FAILURE() << "no error";
  } catch (const RM::ResourceException& e) {
    EXPECT_STREQ(e.what(), "No asset more in ui");
  }
  AssetBundleManager::LoadAssetBundle("ui");
  Frame();
  EXPECT_EQ(AssetBundleManager::LoadAssetImmediately<engine::TextAsset>("ui", "more")->text(), "more text");
  EXPECT_EQ(AssetBundleManager::LoadAssetImmediately<engine::TextAsset>("ui", "absent"), nullptr);
  EXPECT_EQ(AssetBundleManager::LoadAllAssetsImmediately<engine::TextAsset>("ui").size(), 2u);
  EXPECT_EQ(Count("ui"), 1);
}

TEST_F(BundleManager, LevelAndBundleOnlyOperations) {
  Bundle("level", EncryptType::XOR, {}, {{"Harbor", "Scene", R"({"roots":[{"name":"HarborRoot"}]})"}});
  Init();
  auto only = AssetBundleManager::LoadAssetBundleOnly("level");
  auto level = AssetBundleManager::LoadLevelAsync("level", "Harbor", true);
  EXPECT_FALSE(only->IsDone());
  EXPECT_TRUE(only->keepWaiting());
  for (int i = 0; i < 3 && !level->IsDone(); ++i) Frame();
  EXPECT_TRUE(only->IsDone());
  EXPECT_FALSE(only->MoveNext());
  ASSERT_TRUE(level->IsDone());
  EXPECT_NE(engine::SceneManager::GetSceneByName("Harbor"), nullptr);
  EXPECT_EQ(Count("level"), 2);
}

TEST_F(BundleManager, PrintsTheReferencedBundles) {
  Bundle("a");
  Bundle("b");
  Init();
  AssetBundleManager::LoadAssetBundle("a");
  AssetBundleManager::LoadAssetBundle("a");
  AssetBundleManager::LoadAssetBundle("b");
  AssetBundleManager::UnloadAssetBundle("b", true);
  engine::test::LogCapture log;
  AssetBundleManager::PrintRefeneceCount();
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.message);
  EXPECT_EQ(lines, (std::vector<std::string>{"---------------START-----------------",
                                             "assetBundleRefeneceCount.Count: 1", "a - count:2",
                                             "---------------END-----------------"}));
}

}  // namespace
