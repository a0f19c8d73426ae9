/*
 * Drives the resource start-up and the loads built on it from end to end, over built-in content
 * each test writes or over the sample content. The fixture clears the static state of the classes
 * under test, so a launch behaves like a fresh start of the game, while the data folders stay and
 * carry the installed files and the saved manifest from one launch to the next. Tests launch,
 * change files or the manifest on disk, launch again, then compare files, records, log lines and
 * reference counts. Errors come back from the routine runner as exception pointers and are
 * compared as text, where an empty string means success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/io/DataFolders.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/SaveWriter.h"
#include "engine/tests/TestSupport.h"
#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "resources/game/GameResource.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/LocalResourceManifest.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/paths/Utility.h"
#include "resources/scramble/ScrambleKeys.h"
#include "resources/zip/ZipManager.h"
#include "BundleTestSupport.h"
#include "ContentTestSupport.h"
#include "ResourcesTestSupport.h"
#include "ZipTestSupport.h"

namespace fs = std::filesystem;
namespace RM = Vantorel::Kelt::ResourceManagement;
using Lanternfall::GameGlobalConfig;
using Lanternfall::GameGlobalConfigManager;
using Lanternfall::GameReourceExtensions;
using Lanternfall::GameResource;
using RM::AssetBundleManager;
using RM::EncryptType;

namespace {

// The null check has to come first, because rethrowing a null exception pointer is undefined. The
// text is returned as a copy, since the exception may be gone once the handler ends.
std::string What(const std::exception_ptr& error) {
  if (!error) return "";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Gives the stored form of a text, both to build the content and to compare with the installed
// file, which stays scrambled on disk.
std::string Xor(std::string bytes) { return RM::Utility::XOREncrypt(RM::XORKey::key, bytes); }

// Lists each bundle under its own name as its resource, with no dependencies. A bundle is looked
// up as a resource by that same name.
std::string AbmText(const std::vector<std::string>& names) {
  RM::AssetBundleManifest abm;
  for (const auto& name : names) abm.assetBundles.Set(name, {name, {}});
  return abm.ToJson();
}

// The tests check these values again after a launch, for example totalChapters 7, so a change here
// must be made there too.
const std::string ConfigJson = R"({"hostUrl":"http://127.0.0.1:9","socialGroup":"harbor","totalChapters":7})";
const std::string Episode = "Mara looks out over the harbor.";

// Holds two assets of different types. The text asset "note" lets a test ask for an existing asset
// under the wrong type.
std::string GameConfigBundle() {
  engine::AssetBundleWriter writer("gameconfig");
  writer.Add("GameGlobalConfig", "Settings", "GameGlobalConfig", ConfigJson);
  writer.Add("note", "TextAsset", "", "a note");
  return writer.Build();
}

// The built-in content of most cases: a bundle manifest, the settings bundle,
// a raw episode text and a bundle of the refused kind.
std::vector<ResourcesTest::Content> BaseContent() {
  // The fields are name, stored bytes, own zip, group zip and protection. An empty own zip leaves
  // a resource in "base" alone, while "gameconfig" and "story/ep1" can come from either of two
  // zips. Keep Android.abm first: one test erases the first element to take the bundle manifest
  // away, and another compares the recorded names in this order.
  return {{"Android.abm", Xor(AbmText({"gameconfig", "sealed"})), "", "base", EncryptType::XOR},
          {"gameconfig", GameConfigBundle(), "gameconfig", "base"},
          {"story/ep1", Xor(Episode), "ep1", "base", EncryptType::XOR},
          {"sealed", "sealed bytes", "", "base", EncryptType::XXTEA}};
}

// The state of the classes under test is static and would leak from one test into the next, so it
// is cleared both before and after each test.
class Facade : public ::testing::Test {
 protected:
  void SetUp() override { ResetRun(); }
  // The handlers some tests install capture local variables by reference, so they are cleared
  // here, once the test body has ended.
  void TearDown() override {
    runner.reset();
    ResetRun();
  }

  // What a new run of the game starts with.
  static void ResetRun() {
    // Clearing isInited alone would not be enough: bundles still counted as loaded, or a config
    // still set, would let a check pass on what an earlier run left.
    AssetBundleManager::ResetState();
    GameReourceExtensions::isInited = false;
    GameReourceExtensions::SetSocialStartUp(nullptr);
    GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
    GameResource::DownloadAssetStatusHandler = nullptr;
  }
  void NewRun() {
    // The old runner goes before the shared state is cleared, and the new one is made after, so
    // the new run shares neither with the old.
    runner.reset();
    ResetRun();
    runner = std::make_unique<ResourcesTest::RoutineRunner>();
  }
  // A new run of the game up to the end of the base-resource step.
  std::exception_ptr Launch() {
    // The data folders are not touched, so a second Launch in one test is a restart over whatever
    // the first one installed and the test then changed.
    NewRun();
    return Run(GameReourceExtensions::TryInitializeBaseRes(GameResource::Instance(), false));
  }
  // Runs the routine to its end; the error it ended with.
  std::exception_ptr Run(engine::Routine routine) {
    auto error = std::make_shared<std::exception_ptr>();
    // The wrapper catches the error inside the routine, where it is raised, and passes it out
    // through a shared pointer. The lambda captures nothing and takes both values as parameters,
    // which are kept in the coroutine's own frame; captures would belong to the temporary lambda
    // object and could be gone when the routine resumes.
    EXPECT_TRUE(runner->RunToEnd([](engine::Routine inner, std::shared_ptr<std::exception_ptr> error) -> engine::Routine {
      try {
        co_await std::move(inner);
      } catch (...) {
        *error = std::current_exception();
      }
    }(std::move(routine), error)));
    // Null when the routine ended without an exception.
    return *error;
  }
  RM::LocalResourceManifest SavedManifest() const {
    // The manifest is saved through the shared writer, so without the flush the read could find an
    // older file or none.
    engine::SaveWriter::Shared().Flush();
    return RM::LocalResourceManifest::Parse(folders.Read(folders.persistent() / "Android.fl"));
  }

  // Declared before the runner, so the folders are destroyed after it.
  ResourcesTest::DataFolderFixture folders;
  std::unique_ptr<ResourcesTest::RoutineRunner> runner;
};

TEST_F(Facade, FirstStartInstallsAndASecondDoesNothing) {
  ResourcesTest::BuildContent(folders.readOnly(), 4, BaseContent());
  ASSERT_EQ(What(Launch()), "");
  EXPECT_TRUE(GameReourceExtensions::isInited);
  GameResource* facade = GameResource::Instance();
  EXPECT_TRUE(facade->isInited());

  // Everything recorded, in tag form on disk and resolved in memory.
  const RM::LocalResourceManifest saved = SavedManifest();
  EXPECT_EQ(saved.Version(), 4u);
  // Four names, although two of the resources lie in two zips each: a resource is recorded once,
  // however many zips hold it.
  EXPECT_EQ(saved.GetAll(), (std::vector<std::string>{"Android.abm", "gameconfig", "story/ep1", "sealed"}));
  EXPECT_EQ(saved.GetPath("story/ep1"), "_Documents_/Android/story/ep1");
  EXPECT_EQ(saved.GetEncryptType("story/ep1"), EncryptType::XOR);
  EXPECT_TRUE(saved.GetDeletable("story/ep1"));
  ASSERT_NE(facade->Current(), nullptr);
  EXPECT_EQ(facade->Current()->GetPath("story/ep1"), (folders.content() / "story" / "ep1").string());
  EXPECT_EQ(facade->GetResourcePath("gameconfig"), (folders.content() / "gameconfig").string());
  // A finished install must not leave its temporary folder behind in the cache.
  EXPECT_FALSE(fs::exists(folders.cache() / "dfTemp"));

  // The settings reached their owner; the step keeps one reference on "gameconfig".
  auto config = GameGlobalConfigManager::Instance().CurrentConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->hostUrl, "http://127.0.0.1:9");
  EXPECT_EQ(config->socialGroup, "harbor");
  EXPECT_EQ(config->totalChapters, 7);
  EXPECT_EQ(AssetBundleManager::ReferenceCountOf("gameconfig"), 1);

  // Once run, the step does nothing more in the same run.
  {
    engine::test::LogCapture log;
    EXPECT_EQ(What(Run(GameReourceExtensions::TryInitializeBaseRes(facade, false))), "");
    // The step logs this line when it really starts, so its absence shows that the second call
    // returned early.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "localManifestPath:"));
  }

  // The next start finds nothing to do: a changed installed file (same
  // recorded hash) is not extracted again.
  folders.Write(folders.content() / "story" / "ep1", "edited");
  engine::test::LogCapture log;
  ASSERT_EQ(What(Launch()), "");
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "res "));
  // The start-up accepts the file although its length changed as well, from the 31 characters of
  // the episode to 6. The length is checked when the resource is read, as the ShorterThanRecorded
  // case shows.
  EXPECT_EQ(folders.Read(folders.content() / "story" / "ep1"), "edited");
  // The settings are loaded on a start that installs nothing, too.
  EXPECT_NE(GameGlobalConfigManager::Instance().CurrentConfig(), nullptr);
}

TEST_F(Facade, MissingFilesAndADamagedManifestAreInstalledAgain) {
  ResourcesTest::BuildContent(folders.readOnly(), 4, BaseContent());
  ASSERT_EQ(What(Launch()), "");

  // The record still lists the file with the right hash, so this shows that the start-up also
  // looks for the file itself.
  fs::remove(folders.content() / "story" / "ep1");
  ASSERT_EQ(What(Launch()), "");
  EXPECT_EQ(folders.Read(folders.content() / "story" / "ep1"), Xor(Episode));

  // The edit is a marker. It survives a start with a good record, so finding the original bytes
  // afterwards proves that losing the record caused a new extraction.
  folders.Write(folders.content() / "story" / "ep1", "edited");
  // The JSON breaks off after the first resource name, as after an interrupted write. The start-up
  // must log the error and go on as if nothing were installed, not fail.
  folders.Write(folders.persistent() / "Android.fl", "{\"Version\":4,\"resources\":{\"gameconfig\":");
  engine::test::LogCapture log;
  ASSERT_EQ(What(Launch()), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
  EXPECT_EQ(folders.Read(folders.content() / "story" / "ep1"), Xor(Episode));
  EXPECT_EQ(SavedManifest().GetAll().size(), 4u);
  EXPECT_EQ(SavedManifest().Version(), 4u);
}

// None of the four recorded names is in the built-in content, so all four are useless to the new
// version. Their entries all go, but only the file of "old" may be deleted.
TEST_F(Facade, DeleteUselessKeepsWhatItMayNotDelete) {
  ResourcesTest::BuildContent(folders.readOnly(), 4, BaseContent());
  RM::LocalResourceManifest local;
  // The version stays unset and the hash matches no built-in one, so the record looks like that of
  // an earlier install.
  auto entry = [&](const std::string& name, const std::string& path, bool deletable) {
    RM::LocalResourceData data;
    data.hash = "h-old";
    data.size = 3;
    data.path = path;
    data.deletable = deletable;
    local.Set(name, data);
  };
  entry("old", "_Documents_/Android/old/file.txt", true);
  // Not marked as deletable, so the file must stay although nothing lists it any more.
  entry("kept", "_Documents_/Android/kept.txt", false);
  // Marked as deletable, but the ".." leads out of the content folder: the path ends at
  // outside.txt directly in the persistent folder. The flag alone must not be enough to delete a
  // file there.
  entry("stray", "_Documents_/Android/../outside.txt", true);
  // Names a folder, not a file. Deleting it would take inner.txt along, which no entry mentions.
  entry("folder", "_Documents_/Android/folder", true);
  folders.Write(folders.content() / "old" / "file.txt", "old");
  folders.Write(folders.content() / "kept.txt", "kept");
  folders.Write(folders.persistent() / "outside.txt", "outside");
  folders.Write(folders.content() / "folder" / "inner.txt", "inner");
  folders.Write(folders.persistent() / "Android.fl", local.ToJson());

  engine::test::LogCapture log;
  ASSERT_EQ(What(Launch()), "");
  // The spaces are part of the match, so a change to the column widths of the log line breaks this
  // check.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "res old   Delete    Redirect"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Delete " + (folders.content() / "old" / "file.txt").string()));
  EXPECT_FALSE(fs::exists(folders.content() / "old"));  // the emptied folder is pruned
  EXPECT_EQ(folders.Read(folders.content() / "kept.txt"), "kept");
  EXPECT_EQ(folders.Read(folders.persistent() / "outside.txt"), "outside");
  EXPECT_EQ(folders.Read(folders.content() / "folder" / "inner.txt"), "inner");
  const RM::LocalResourceManifest saved = SavedManifest();
  // The entries are dropped even where the file was kept, so later starts no longer consider those
  // files.
  for (const std::string name : {"old", "kept", "stray", "folder"}) EXPECT_FALSE(saved.Contains(name)) << name;
  EXPECT_TRUE(saved.Contains("gameconfig"));
}

// One row of the read test. The damage step may be null, and an empty error means the read must
// succeed and give the text.
struct ReadCase {
  std::string label;
  std::string resource;
  std::function<void(ResourcesTest::DataFolderFixture&)> damage;
  std::string text;   // expected text, when the read succeeds
  std::string error;  // part of the error, when it fails
  // Makes a failing case print its label instead of a dump of the struct's bytes.
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }
};

class FacadeReads : public Facade, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FacadeReads, ReadsWholeResources) {
  const ReadCase& c = GetParam();
  ResourcesTest::BuildContent(folders.readOnly(), 4, BaseContent());
  ASSERT_EQ(What(Launch()), "");
  // The damage comes after the install, so the saved record still describes the original file and
  // the read has something to disagree with.
  if (c.damage) c.damage(folders);
  // The marker tells a callback that was not called from one that was called with empty text.
  std::string text = "<not called>";
  const std::string error =
      What(Run(GameResource::Instance()->LoadResourceText(c.resource, [&](std::string t) { text = std::move(t); })));
  if (c.error.empty()) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(text, c.text);
  } else {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A failed read reports through the error alone and must not hand over partial text.
    EXPECT_EQ(text, "<not called>");
  }
}

// The labels become part of the test names, so they may hold letters, digits and underscores but
// no spaces. Both size cases matter: a longer file could otherwise be cut off silently at the
// recorded size, and a shorter one read as if complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacadeReads,
    ::testing::Values(
        ReadCase{"Unscrambled", "story/ep1", nullptr, Episode, ""},
        ReadCase{"BundleManifest", "Android.abm", nullptr, AbmText({"gameconfig", "sealed"}), ""},
        ReadCase{"LongerThanRecorded", "story/ep1",
                 [](auto& f) { f.Write(f.content() / "story" / "ep1", Xor(Episode) + "tail"); }, "",
                 "the manifest records"},
        ReadCase{"ShorterThanRecorded", "story/ep1", [](auto& f) { f.Write(f.content() / "story" / "ep1", "x"); },
                 "", "the manifest records"},
        ReadCase{"MissingFile", "story/ep1", [](auto& f) { fs::remove(f.content() / "story" / "ep1"); }, "",
                 "Cannot read resource file"},
        ReadCase{"NotInstalled", "story/ep9", nullptr, "", "story/ep9"}),
    [](const auto& info) { return info.param.label; });

TEST_F(Facade, ABundleManifestThatCannotBeReadFailsTheStartUp) {
  auto content = BaseContent();
  // Removes Android.abm, the first element, so the content is valid but has no bundle manifest.
  content.erase(content.begin());
  ResourcesTest::BuildContent(folders.readOnly(), 4, content);
  std::string error = What(Launch());
  EXPECT_NE(error.find("Android.abm"), std::string::npos) << error;
  EXPECT_FALSE(GameReourceExtensions::isInited);

  // Now the bundle manifest is there, stored without protection, but its JSON is cut short. The
  // folders are those of the failed start, so the content gets a higher version, 5 after 4.
  content.insert(content.begin(), {"Android.abm", "{\"assetBundles\":", "", "base"});
  ResourcesTest::BuildContent(folders.readOnly(), 5, content);
  error = What(Launch());
  EXPECT_NE(error.find("The bundle manifest Android.abm cannot be read"), std::string::npos) << error;
  EXPECT_FALSE(GameReourceExtensions::isInited);
  // The settings lie in a bundle, which cannot be found without the bundle manifest, so the
  // start-up must stop before setting a config.
  EXPECT_EQ(GameGlobalConfigManager::Instance().CurrentConfig(), nullptr);
}

TEST_F(Facade, LoadsThatCannotFinishEndForTheirCaller) {
  ResourcesTest::BuildContent(folders.readOnly(), 4, BaseContent());
  ASSERT_EQ(What(Launch()), "");
  GameResource* facade = GameResource::Instance();

  // A refused protection kind: the asset load calls back with none, the preload fails.
  bool called = false;
  // Starts as a real asset, so that the null checked below can only have come from the callback.
  std::shared_ptr<engine::TextAsset> asset = std::make_shared<engine::TextAsset>("x", "x");
  EXPECT_EQ(What(Run(facade->LoadAsset<engine::TextAsset>("sealed", "sealed_text", [&](auto a) {
              called = true;
              asset = a;
            }))),
            "");
  EXPECT_TRUE(called);
  EXPECT_EQ(asset, nullptr);
  called = false;
  // Unlike the asset load, a preload raises the error and leaves the callback uncalled, so a
  // caller must handle both ways of failing.
  EXPECT_NE(What(Run(facade->PreloadAssetBundle("sealed", [&](const auto&) { called = true; }))), "");
  EXPECT_FALSE(called);

  // A name no manifest lists ends the load with the lookup error.
  EXPECT_NE(What(Run(facade->LoadAsset<engine::TextAsset>("nowhere", "x", [&](auto) { called = true; }))).find("nowhere"),
            std::string::npos);
  EXPECT_FALSE(called);

  // What does load: a present asset, one of another type, a preload, and the release.
  std::string note;
  EXPECT_EQ(What(Run(facade->LoadAsset<engine::TextAsset>("gameconfig", "note", [&](auto a) { note = a->text(); }))), "");
  EXPECT_EQ(note, "a note");
  // The asset exists but has another type: the callback gets null and no error is raised. The load
  // still keeps its reference, which the count below includes.
  EXPECT_EQ(What(Run(facade->LoadAsset<GameGlobalConfig>("gameconfig", "note", [&](auto a) { called = a == nullptr; }))), "");
  EXPECT_TRUE(called);
  std::shared_ptr<engine::AssetBundle> bundle;
  EXPECT_EQ(What(Run(facade->PreloadAssetBundle("gameconfig", [&](const auto& b) { bundle = b; }))), "");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "gameconfig");
  // One reference each from the start-up, the load of "note", the load under the wrong type and
  // the preload: 1 + 1 + 1 + 1 = 4.
  EXPECT_EQ(AssetBundleManager::ReferenceCountOf("gameconfig"), 4);
  EXPECT_NE(facade->LoadAssetImmediately<engine::SettingsAsset>("gameconfig", "GameGlobalConfig"), nullptr);
  facade->UnloadAsset("gameconfig", true);
  // 4 - 1 = 3: the unload gives back one reference, and the immediate load before it added none.
  EXPECT_EQ(AssetBundleManager::ReferenceCountOf("gameconfig"), 3);
}

TEST_F(Facade, LoadsWaitForTheStartUpAndCallsJoinIt) {
  ResourcesTest::BuildContent(folders.readOnly(), 4, BaseContent());
  NewRun();
  GameResource* facade = GameResource::Instance();
  std::shared_ptr<GameGlobalConfig> early;
  bool socialRan = false;
  GameReourceExtensions::SetSocialStartUp([&](GameResource&) -> engine::Routine {
    // Records more than the call itself: the value becomes true only if the settings were already
    // set when the hook ran.
    socialRan = GameGlobalConfigManager::Instance().CurrentConfig() != nullptr;
    co_return;
  });
  engine::test::LogCapture log;
  // Started before the start-up, when no manifest is loaded yet. The load must wait instead of
  // failing on the unknown name.
  runner->host.StartRoutine(facade->LoadAsset<GameGlobalConfig>("gameconfig", "GameGlobalConfig",
                                                                [&](auto config) { early = config; }));
  runner->host.StartRoutine(GameReourceExtensions::TryInitializeBaseRes(facade, false));
  EXPECT_TRUE(GameReourceExtensions::IsRunning());
  // The first call is still running, so this one waits for it to end instead of starting a second
  // install.
  EXPECT_EQ(What(Run(GameReourceExtensions::TryInitializeBaseRes(facade, true))), "");
  EXPECT_FALSE(GameReourceExtensions::IsRunning());
  int starts = 0;
  // rfind from position 0 matches only at the start of a message, and each match adds 1, so the
  // sum is the number of real starts.
  for (const auto& line : log.lines()) starts += line.message.rfind("localManifestPath:", 0) == 0;
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(socialRan);
  // The waiting load gets a further tick to notice that the start-up has ended and to call back.
  runner->runtime.Tick();
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->totalChapters, 7);
}

TEST_F(Facade, ProgressReachesOnlySourcesAddedAfterSubscribing) {
  ResourcesTest::BuildContent(folders.readOnly(), 4, BaseContent());
  for (const bool subscribeFirst : {true, false}) {
    // Also clears the handler of the previous pass, which refers to that pass's own counter.
    NewRun();
    // Without this the second pass would find everything installed and report nothing whatever the
    // order, so its zero would prove nothing. In the first pass there is no file yet, and remove
    // accepts that.
    fs::remove(folders.persistent() / "Android.fl");
    int reports = 0;
    GameResource* facade = GameResource::Instance();
    if (subscribeFirst) GameResource::DownloadAssetStatusHandler = [&](int, int, const std::string&, auto*, auto*) { ++reports; };
    facade->AddLocalUpdateSource(GameResource::AutomaticPriority);
    if (!subscribeFirst) GameResource::DownloadAssetStatusHandler = [&](int, int, const std::string&, auto*, auto*) { ++reports; };
    // The steps of the start-up are run by hand, so the test can choose whether the handler is set
    // before or after the source is added.
    ASSERT_EQ(What(Run(facade->Initialize())), "");
    facade->Verify();
    ASSERT_EQ(What(Run(facade->UpdateResource())), "");
    EXPECT_EQ(reports > 0, subscribeFirst);
  }
}

}  // namespace

namespace {

// Entries are recorded zip by zip.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  // Works on a copy, so the list of the caller keeps its order. Comparing sorted lists checks
  // which names are there, not their order.
  std::sort(names.begin(), names.end());
  return names;
}

// The sample content the content builder makes, installed into a fresh persistent folder.
class SampleContent : public Facade {
 protected:
  void SetUp() override {
    Facade::SetUp();
    // Must follow the base SetUp, since it points the read-only data at the sample content instead
    // of the test's own folder.
    engine::DataFolders::SetReadOnlyData(LNF_DATA_DIR);
    engine::MemoryStream zip(folders.Read(fs::path(LNF_DATA_DIR) / "Android" / "Android.zip"));
    // The expected names and version are read from the content itself, so these tests need no
    // change when resources are added to the sample.
    const RM::ResourceManifest builtIn = RM::ResourceManifest::Parse(*RM::ZipManager::ExtractEntry(zip, "Android.fl"));
    shipped = Sorted(builtIn.GetAll());
    version = builtIn.Version();
  }
  std::vector<std::string> shipped;
  uint64_t version = 0;
};

TEST_F(SampleContent, InstallRecordAndRepair) {
  ASSERT_EQ(What(Launch()), "");
  RM::LocalResourceManifest saved = SavedManifest();
  EXPECT_EQ(Sorted(saved.GetAll()), shipped);
  EXPECT_EQ(saved.Version(), version);
  for (const auto& name : shipped) {
    EXPECT_EQ(saved.GetPath(name), "_Documents_/Android/" + name) << name;
    EXPECT_EQ(GameResource::Instance()->GetResourcePath(name), (folders.content() / name).string()) << name;
    // The recorded size is that of the stored bytes, before protection is removed, so it can be
    // compared with the file directly.
    EXPECT_EQ(fs::file_size(folders.content() / name), saved.GetSize(name)) << name;
  }
  auto config = GameGlobalConfigManager::Instance().CurrentConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->hostUrl, "http://127.0.0.1:8642");
  EXPECT_EQ(config->totalChapters, 2);
  // A nested settings object, which shows that inner members are read too.
  EXPECT_EQ(config->qrCodeInfo->size, 64);

  {
    engine::test::LogCapture log;
    ASSERT_EQ(What(Launch()), "");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "res "));
  }

  // A deleted file, a non-deletable entry of ours, then a damaged manifest.
  const std::string bundleFile = (folders.content() / "character_mara").string();
  // Taken before the file is removed, as the reference for the repaired copy.
  const std::string bytes = folders.Read(bundleFile);
  fs::remove(bundleFile);
  saved = SavedManifest();
  // The deletable flag keeps its default, false. The sample content does not list keep.bin, so the
  // start-up must drop the entry but leave the file.
  RM::LocalResourceData keep;
  keep.path = "_Documents_/Android/keep.bin";
  keep.size = 4;
  saved.Set("keep.bin", keep);
  folders.Write(folders.content() / "keep.bin", "keep");
  folders.Write(folders.persistent() / "Android.fl", saved.ToJson());
  ASSERT_EQ(What(Launch()), "");
  EXPECT_EQ(folders.Read(bundleFile), bytes);
  EXPECT_EQ(folders.Read(folders.content() / "keep.bin"), "keep");
  EXPECT_FALSE(SavedManifest().Contains("keep.bin"));

  folders.Write(folders.persistent() / "Android.fl", "\x01\x02 not a manifest");
  ASSERT_EQ(What(Launch()), "");
  EXPECT_EQ(Sorted(SavedManifest().GetAll()), shipped);
  EXPECT_NE(GameGlobalConfigManager::Instance().CurrentConfig(), nullptr);
}

TEST_F(SampleContent, BundlesOfEachProtectionLoadWithTheirDependencies) {
  ASSERT_EQ(What(Launch()), "");
  GameResource* facade = GameResource::Instance();
  struct Load {
    std::string bundle, asset;
  };
  // None, XOR, OFFSET, and XOR with a dependency.
  for (const Load& load : {Load{"gameconfig", "SocialConfig"}, Load{"lnfsprite", "LNFSpriteAtlasInfo"},
                           Load{"items", "Items"}, Load{"character_mara", "Mara"}}) {
    std::shared_ptr<engine::SettingsAsset> asset;
    EXPECT_EQ(What(Run(facade->LoadAsset<engine::SettingsAsset>(load.bundle, load.asset, [&](auto a) { asset = a; }))),
              "");
    ASSERT_NE(asset, nullptr) << load.bundle;
    EXPECT_EQ(asset->name(), load.asset);
  }
  // No load named this bundle. Its single reference comes from "character_mara", which depends on
  // it.
  EXPECT_EQ(AssetBundleManager::ReferenceCountOf("common_animations"), 1);
  EXPECT_NE(AssetBundleManager::GetLoadedAssetBundle("common_animations"), nullptr);
  // The last reference to the bundle goes, and with it the one it held on its dependency, so both
  // are unloaded: the count of "common_animations" falls from 1 to 0.
  facade->UnloadAsset("character_mara", true);
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle("character_mara"), nullptr);
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle("common_animations"), nullptr);
  EXPECT_EQ(AssetBundleManager::ReferenceCountOf("common_animations"), 0);
}

}  // namespace
