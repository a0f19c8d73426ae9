/*
 * Checks how AssetBundleManager counts, loads, unloads and reports bundles, using real bundle
 * files in a test data folder. A test writes its files and manifest entries with Bundle, hands the
 * manifests over with Init, asks for loads, and runs Frame to let the pending ones finish. The
 * manager's state is static and shared by the whole process, so the fixture resets it around each
 * test. Reference counting is driven by small text scripts, and the protection kinds by a table of
 * cases; the remaining tests cover failures, immediate loads, levels and the printed report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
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

// Common ground for the tests: data folders, a runner for frames, and the two manifests that
// Bundle fills. Bundle calls belong before Init, which builds the manager's view from both
// manifests.
class BundleManager : public ::testing::Test {
 protected:
  // The reset before a test guards against state left by other tests in the process. The one in
  // TearDown runs while the folders and the runner still exist, as members are destroyed only
  // afterwards.
  void SetUp() override { AssetBundleManager::ResetState(); }
  void TearDown() override { AssetBundleManager::ResetState(); }

  // Writes the bundle file and lists it in both manifests.
  void Bundle(const std::string& name, EncryptType type = EncryptType::None, std::vector<std::string> dependencies = {},
              const std::vector<std::vector<std::string>>& extra = {}) {
    const fs::path file = folders.content() / name;
    // The file is written before its entry is filled in, because the size is read back from disk.
    // It is thus the size of the protected bytes, which for OFFSET includes the filler.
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
    // The view is built from the two manifests by reference, so its deleter holds a share of both.
    // They live at least until the view is deleted, even if the manager keeps it longer than the
    // fixture's own pointers last.
    AssetBundleManager::Initialize(std::shared_ptr<const RM::LocalAssetBundleManifest>(
        new RM::LocalAssetBundleManifest(*resources, *bundles),
        [keep](const RM::LocalAssetBundleManifest* view) { delete view; }));
  }
  // One tick is enough for a requested bundle to finish loading in these tests; until then it is
  // pending and does not count as loaded.
  void Frame() { runner.runtime.Tick(); }
  static int Count(const std::string& name) { return AssetBundleManager::ReferenceCountOf(name); }
  // A non-null answer means that loading has ended, not that it succeeded: a refused or damaged
  // bundle also gives an entry, with no engine bundle in it.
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

// Reference counting as scripts: "load X" (one reference on X and its
// dependencies), "release X", "drop X" (the immediate unload), "frame", and the
// checks "count X n", "loaded X", "unloaded X" and "pending X"; "hold X" keeps
// the engine's bundle, which "open X" and "closed X" then look at.
struct CountCase {
  // Also serves as the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string label;
  std::vector<std::pair<std::string, std::vector<std::string>>> bundles;  // name, dependencies
  // A step is split at white space into verb, name and an optional number, so bundle names here
  // cannot contain spaces.
  std::vector<std::string> script;
  // GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
  // case.
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.label; }
};

class BundleCounts : public BundleManager, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BundleCounts, FollowTheScript) {
  for (const auto& [name, dependencies] : GetParam().bundles) Bundle(name, EncryptType::None, dependencies);
  Init();
  // These shared pointers keep the engine's bundle objects alive after the manager lets go of
  // them, so that "closed" can still ask whether one was unloaded.
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> held;
  for (const std::string& step : GetParam().script) {
    // Names the current step in a failure message, since all steps share the same few assertion
    // lines.
    SCOPED_TRACE(step);
    std::istringstream words(step);
    std::string verb, name;
    int number = 0;
    // Without a number the value stays 0, so "count X" alone would expect a count of 0.
    words >> verb >> name >> number;
    if (verb == "load") {
      AssetBundleManager::LoadAssetBundle(name);
    } else if (verb == "release") {
      AssetBundleManager::UnloadAssetBundle(name, true);
    } else if (verb == "drop") {
      AssetBundleManager::UnloadAssetBundleImmediately(name, true);
    } else if (verb == "frame") {
      Frame();
    } else if (verb == "count") {
      EXPECT_EQ(Count(name), number);
    } else if (verb == "loaded") {
      EXPECT_TRUE(Loaded(name));
    } else if (verb == "unloaded") {
      EXPECT_FALSE(Loaded(name));
    } else if (verb == "hold") {
      // The entry is dereferenced directly, so "hold" has to come after the bundle is loaded.
      // "open" and "closed" in turn need an earlier "hold", as at() throws for an unknown name.
      held[name] = AssetBundleManager::GetLoadedAssetBundle(name)->assetBundle;
    } else if (verb == "closed") {
      EXPECT_TRUE(held.at(name)->isUnloaded());
    } else if (verb == "open") {
      EXPECT_FALSE(held.at(name)->isUnloaded());
    } else if (verb == "pending") {
      EXPECT_TRUE(AssetBundleManager::IsPending(name));
    } else {
      // A misspelt verb ends the test as a failure instead of being skipped.
      FAIL() << "unknown step";
    }
  }
}

// Two of the counts, worked through: in SharedDependency x and y each hold c once, giving 2, and
// releasing x leaves 1, so c stays open. In ImmediateUnload two loads of top and one of other give
// dep 3; dropping top returns both of its references at once and leaves 1. In DependenciesFirst,
// dropping b makes top count as unloaded although nobody released it, and loading b again restores
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleCounts,
    ::testing::Values(
        // One request however many ask in a frame; as many releases unload it.
        CountCase{"TwoLoadsInOneFrame", {{"ui", {}}},
                  {"load ui", "load ui", "pending ui", "count ui 2", "unloaded ui", "frame", "loaded ui", "hold ui",
                   "release ui", "loaded ui", "open ui", "count ui 1", "release ui", "unloaded ui", "closed ui",
                   "count ui 0"}},
        // The dependencies are counted and loaded with the bundle, which counts
        // as loaded only with all of them.
        CountCase{"DependenciesFirst", {{"a", {}}, {"b", {}}, {"top", {"a", "b"}}},
                  {"load top", "count top 1", "count a 1", "count b 1", "pending a", "pending b", "unloaded top",
                   "frame", "loaded top", "loaded a", "loaded b", "drop b", "unloaded top", "load b", "frame",
                   "loaded top", "release top", "count top 0", "count a 0", "count b 0", "unloaded top",
                   "unloaded a", "unloaded b"}},
        CountCase{"SharedDependency", {{"c", {}}, {"x", {"c"}}, {"y", {"c"}}},
                  {"load x", "load y", "frame", "hold c", "count c 2", "release x", "unloaded x", "loaded c",
                   "open c", "count c 1", "release y", "unloaded y", "unloaded c", "closed c", "count c 0"}},
        // Never below 0; a name never loaded only gets its count of 0.
        CountCase{"ReleasedMoreThanLoaded", {{"ui", {}}},
                  {"load ui", "frame", "release ui", "release ui", "count ui 0", "unloaded ui", "release never",
                   "count never 0", "unloaded never"}},
        // Released while pending: nothing unloads; both load with no reference
        // and stay until referenced and released again.
        CountCase{"ReleasedWhilePending", {{"dep", {}}, {"top", {"dep"}}},
                  {"load top", "release top", "count top 0", "count dep 0", "frame", "loaded top", "loaded dep",
                   "frame", "loaded top", "load top", "count dep 1", "release top", "unloaded top", "unloaded dep"}},
        // The immediate unload gives back every reference the bundle held on
        // its dependencies; on a bundle not loaded it changes no other count.
        CountCase{"ImmediateUnload", {{"dep", {}}, {"top", {"dep"}}, {"other", {"dep"}}},
                  {"load top", "load top", "load other", "frame", "count dep 3", "drop top", "count top 0",
                   "count dep 1", "unloaded top", "loaded dep", "drop never", "count dep 1"}}),
    [](const auto& info) { return info.param.label; });

// How many of the process's open files are this one.
int OpenHandlesTo(const fs::path& file) {
  // Relies on Linux, where /proc/self/fd holds one symbolic link for each open descriptor of the
  // process. A file opened twice counts twice.
  int count = 0;
  std::error_code ec;
  // The descriptor links name resolved paths, so the file's own path must be canonical to compare
  // equal.
  const fs::path target = fs::canonical(file, ec);
  for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    // A descriptor may be gone by the time its link is read; the error code keeps that from
    // throwing.
    std::error_code linkError;
    if (fs::read_symlink(fd.path(), linkError) == target) ++count;
  }
  return count;
}

// One bundle stored under one protection kind; opens tells whether the engine is expected to get a
// usable bundle from it.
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
  // Capture has to start before the load, because the messages checked below are logged while it
  // runs.
  engine::test::LogCapture log;
  auto operation = AssetBundleManager::LoadAssetAsync(c.bundle, c.bundle + "_text", typeid(engine::TextAsset));
  Frame();
  ASSERT_TRUE(operation->IsDone());
  EXPECT_EQ(Text(operation), c.opens ? "text of " + c.bundle : "<none>");
  // A refused bundle still gets an entry, only without an engine bundle. That is how its operation
  // can end, and how the later release finds something to remove.
  ASSERT_NE(AssetBundleManager::GetLoadedAssetBundle(c.bundle), nullptr);
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle(c.bundle)->assetBundle != nullptr, c.opens);
  // True for XXTEA and for the out-of-range 7; None, XOR and OFFSET are the kinds a bundle can be
  // opened with.
  const bool refused = c.type == EncryptType::XXTEA || static_cast<int>(c.type) > 3;
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "!!!!!!!!!!!!!!!!!!!!!!error!!!!!!!!!!!!!!!!!!!!!!!!!!!"), refused);
  EXPECT_EQ(log.Contains(engine::LogLevel::Info, "LocalAssetBundleCreateRequest:" + c.bundle),
            c.type == EncryptType::OFFSET);
  // The file stays open while the bundle is loaded; unloading closes what it
  // opened, whatever the outcome.
  EXPECT_EQ(OpenHandlesTo(folders.content() / c.bundle) > 0, c.opens);
  AssetBundleManager::UnloadAssetBundle(c.bundle, true);
  EXPECT_FALSE(Loaded(c.bundle));
  // Checked for refused kinds as well, so a file opened before the refusal would be noticed if it
  // leaked.
  EXPECT_EQ(OpenHandlesTo(folders.content() / c.bundle), 0);
}

// The cast of 7 is well defined because EncryptType has a fixed underlying type, so it stands for
// a manifest number that no enumerator covers. "moved" and "Moved" both start with a 9-byte
// filler.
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

// Both files are spoiled only after Bundle has listed them, as Bundle needs the written file to
// read its size. The manifests thus describe bundles that looked fine, and the failure appears
// only on opening.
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
    // The failed bundle counts as loaded with its one reference, so the usual single release
    // removes it.
    EXPECT_TRUE(Loaded(name)) << name;
    AssetBundleManager::UnloadAssetBundle(name, true);
    EXPECT_FALSE(Loaded(name)) << name;
  }
}

TEST_F(BundleManager, NamesMissingFromAManifest) {
  Bundle("listed");
  Bundle("noabm");
  // Leaves the name in the resource manifest only, so the two lookups can be seen to fail at
  // different points.
  bundles->assetBundles.Remove("noabm");
  Init();
  // Not in the resource manifest: refused when its request is to start, after counting.
  EXPECT_THROW(AssetBundleManager::LoadAssetAsync("unknown", "x", typeid(engine::TextAsset)), RM::ManifestException);
  // The count was raised before the lookup threw and is not taken back, although no request was
  // started.
  EXPECT_EQ(Count("unknown"), 1);
  EXPECT_FALSE(AssetBundleManager::IsPending("unknown"));
  // Not in the bundle manifest: the bundle is asked for, then the lookup fails.
  EXPECT_THROW(AssetBundleManager::LoadAssetBundle("noabm"), RM::ManifestException);
  EXPECT_EQ(Count("noabm"), 1);
  // Here the request was already under way when the dependency lookup threw, so it stays pending
  // next to the count of 1.
  EXPECT_TRUE(AssetBundleManager::IsPending("noabm"));
  // The frame goes on for everyone else.
  auto fine = AssetBundleManager::LoadAssetAsync("listed", "listed_text", typeid(engine::TextAsset));
  // This frame handles the leftover request for "noabm" together with the one for "listed", which
  // must still finish normally.
  Frame();
  EXPECT_EQ(Text(fine), "text of listed");
}

// Immediate loads read only from a bundle that is already loaded. Before that, asking for all
// assets gives an empty list while asking for one throws; afterwards, an absent name gives null.
TEST_F(BundleManager, ImmediateLoadsCountNothing) {
  Bundle("ui", EncryptType::None, {}, {{"more", "TextAsset", "more text"}});
  Init();
  EXPECT_TRUE(AssetBundleManager::LoadAllAssetsImmediately<engine::TextAsset>("ui").empty());
  try {
    AssetBundleManager::LoadAssetImmediately<engine::TextAsset>("ui", "more");
    // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed. The
    // try block is used instead of EXPECT_THROW so that the message can be compared too.
    ADD_FAILURE() << "no error";
  } catch (const RM::ResourceException& e) {
    EXPECT_STREQ(e.what(), "No asset more in ui");
  }
  AssetBundleManager::LoadAssetBundle("ui");
  Frame();
  EXPECT_EQ(AssetBundleManager::LoadAssetImmediately<engine::TextAsset>("ui", "more")->text(), "more text");
  EXPECT_EQ(AssetBundleManager::LoadAssetImmediately<engine::TextAsset>("ui", "absent"), nullptr);
  // The two are the bundle's standard text asset and the extra "more".
  EXPECT_EQ(AssetBundleManager::LoadAllAssetsImmediately<engine::TextAsset>("ui").size(), 2u);
  // The single reference comes from LoadAssetBundle; the immediate calls before and after it added
  // none.
  EXPECT_EQ(Count("ui"), 1);
}

// Two operations wait on one bundle: one ends when the bundle is loaded, the other when the scene
// inside it is. Each holds its own reference, hence the final count of 2.
TEST_F(BundleManager, LevelAndBundleOnlyOperations) {
  Bundle("level", EncryptType::XOR, {}, {{"Harbor", "Scene", R"({"roots":[{"name":"HarborRoot"}]})"}});
  Init();
  auto only = AssetBundleManager::LoadAssetBundleOnly("level");
  auto level = AssetBundleManager::LoadLevelAsync("level", "Harbor", true);
  EXPECT_FALSE(only->IsDone());
  EXPECT_TRUE(only->keepWaiting());
  // The scene may need further frames once its bundle is open. The limit of 3 turns a load that
  // never ends into a failed assertion instead of a hang.
  for (int i = 0; i < 3 && !level->IsDone(); ++i) Frame();
  EXPECT_TRUE(only->IsDone());
  // A finished operation must also stop a routine that is stepping it, so MoveNext has to answer
  // false.
  EXPECT_FALSE(only->MoveNext());
  ASSERT_TRUE(level->IsDone());
  EXPECT_NE(engine::SceneManager::GetSceneByName("Harbor"), nullptr);
  EXPECT_EQ(Count("level"), 2);
}

// The report covers bundles with references left: a was asked for twice and shows 2, while b went
// back to 0 and is absent. The first line gives the number of bundles listed, here 1, not the sum
// of their references. No frame is run, so requests still pending are reported too.
TEST_F(BundleManager, PrintsTheReferencedBundles) {
  Bundle("a");
  Bundle("b");
  Init();
  AssetBundleManager::LoadAssetBundle("a");
  AssetBundleManager::LoadAssetBundle("a");
  AssetBundleManager::LoadAssetBundle("b");
  AssetBundleManager::UnloadAssetBundle("b", true);
  // Capture starts only now, because the whole log is compared and any line from the loads above
  // would break the match.
  engine::test::LogCapture log;
  AssetBundleManager::PrintRefeneceCount();
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.message);
  EXPECT_EQ(lines, (std::vector<std::string>{"---------------START-----------------",
                                             "assetBundleRefeneceCount.Count: 1", "a - count:2",
                                             "---------------END-----------------"}));
}

}  // namespace
