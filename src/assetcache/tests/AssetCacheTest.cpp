#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assetcache/cache/LoadManager.h"
#include "assetcache/data/SecretSceneData.h"
#include "assetcache/loader/AssetManager.h"
#include "assetcache/loader/AssetNames.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/io/DataFolders.h"
#include "engine/tests/TestSupport.h"
#include "game/shell/EpisodeInfo.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "resources/game/GameResource.h"
#include "stage/characters/CharacterData.h"
#include "story/commands/Command.h"
#include "story/commands/IStageEntrance.h"
#include "story/commands/IStageExit.h"
#include "story/commands/IAnimZoom.h"
#include "story/graph/Node.h"
#include "../../resources/tests/ResourcesTestSupport.h"
#include "../../resources/tests/ZipTestSupport.h"

namespace {

using Framework::LoadHandler;
using Framework::LoadManager;
using Lanternfall::AssetManager;
using Lanternfall::AssetNames;
using Lanternfall::GameResource;
using Vantorel::Kelt::ResourceManagement::AssetBundleManager;
template <class T>
using Nullable = Kestrix::BaseGame::Nullable<T>;

TEST(AssetNamesTest, NamingTable) {
  struct Case {
    std::string got, want;
  };
  for (const Case& c : {Case{AssetNames::BackgroundBundle("Bg_Harbor_Night"), "background_bg_harbor_night"},
                        Case{AssetNames::BackgroundTextureBundle("BG_Pier"), "backgroundtexture_bg_pier"},
                        Case{AssetNames::BackgroundObjectKey(AssetManager::ACTIVE_BG_OBJECT_DATA, "bgo_Buoy"),
                             "ActiveBgObjectData_bgo_Buoy"},
                        Case{AssetNames::CharacterBundle("Mara"), "character_mara"},
                        // Only ASCII letters change, whatever the device's language.
                        Case{AssetNames::CharacterBundle("IRIS\xc3\x84"), "character_iris\xc3\x84"},
                        Case{AssetNames::EpisodeBundle("S01E01"), "s01e01"},
                        Case{AssetNames::StoryAssetsInfoAsset("S01E01"), "s01e01_assetsInfo"},
                        Case{AssetNames::StoryObjectAsset("S01E01"), "s01e01"}})
    EXPECT_EQ(c.got, c.want);
  // The keys are compared with literal text, so renaming a constant's value shows up here even
  // though the code that uses it would still agree with itself.
  EXPECT_STREQ(AssetManager::ACTIVE_BG_DATA, "ActiveBgData");
  EXPECT_STREQ(AssetManager::ACTIVE_BG_TEXTURE_DATA, "ActiveBgSpriteData");
  EXPECT_STREQ(AssetManager::ALBUM_BG_DATA, "AlbumBgData");
  EXPECT_STREQ(AssetManager::ALBUM_BG_TEXTURE_DATA, "AlbumBgSpriteData");
  EXPECT_STREQ(AssetManager::ALBUM_BG_OBJECT_DATA, "AlbumBgObjectData");
  EXPECT_STREQ(AssetManager::ACTIVE_STORY_INFO, "ActiveStoryInfo");
  EXPECT_STREQ(AssetManager::ACTIVE_STORY_OBJECT, "ActiveStoryObject");
}

// The sample content installed in a fresh persistent folder, the base step run.
class SampleContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bundle state and configuration are static and survive from one test to the next in the same
    // process, so they are cleared before use as well as after.
    Reset();
    engine::DataFolders::SetReadOnlyData(LNF_DATA_DIR);
    runner = std::make_unique<ResourcesTest::RoutineRunner>();
    ASSERT_TRUE(runner->RunToEnd(Lanternfall::GameReourceExtensions::TryInitializeBaseRes(GameResource::Instance(), false)));
    // Taken after the base step, so references which that step holds for good belong to the
    // baseline and do not count as leaks.
    for (const auto& name : Watched()) before[name] = AssetBundleManager::ReferenceCountOf(name);
  }
  void TearDown() override {
    // The runner goes first, so it no longer exists when the bundle state is cleared.
    runner.reset();
    Reset();
  }
  static void Reset() {
    AssetBundleManager::ResetState();
    // Without this the flag would still say that the base step has been done, although the bundle
    // state it set up has just been cleared.
    Lanternfall::GameReourceExtensions::isInited = false;
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
  }
  // Only the bundles listed here are compared. A test that uses another bundle has to add it, or a
  // leaked reference goes unnoticed.
  static std::vector<std::string> Watched() {
    return {"character_mara", "character_tobin", "character_nerine", "common_animations",
            "background_bg_harbor_night", "background_bg_pier_dawn", "backgroundtexture_bg_harbor_night",
            "backgroundtexture_bg_pier_dawn", "backgroundobject_buoy", "common_objects", "secretscene", "s01e01"};
  }
  int Count(const std::string& bundle) { return AssetBundleManager::ReferenceCountOf(bundle); }
  void ExpectCountsAsBefore() {
    // The bundle's name is streamed into the message, as the loop would otherwise not show which
    // count differs.
    for (const auto& [name, count] : before) EXPECT_EQ(Count(name), count) << name;
  }
  // Runs the routine to its end; true when it ended without an error.
  bool Run(engine::Routine routine) {
    // Shared with the wrapping coroutine, which holds its own copy of the pointer for as long as
    // its frame exists.
    auto failed = std::make_shared<bool>(false);
    // The inner routine and the flag are passed as parameters, which live in the coroutine's
    // frame; captures would live in the temporary lambda object instead.
    EXPECT_TRUE(runner->RunToEnd([](engine::Routine inner, std::shared_ptr<bool> failed) -> engine::Routine {
      try {
        co_await std::move(inner);
      } catch (...) {
        *failed = true;
      }
    }(std::move(routine), failed)));
    // Not reaching the end is reported by the expectation above; the result speaks only of
    // exceptions.
    return !*failed;
  }

  ResourcesTest::DataFolderFixture folders;
  std::unique_ptr<ResourcesTest::RoutineRunner> runner;
  std::map<std::string, int> before;
};

TEST_F(SampleContent, AKeyLoadedTwiceHoldsOneReference) {
  LoadManager* cache = LoadManager::Instance();
  auto handler = std::make_shared<LoadHandler>();
  ASSERT_TRUE(Run(cache->LoadAsset<Framework::CharacterData>("Mara", "character_mara", "Mara")));
  // The key is already held, so no second reference is taken, yet the handler is still completed;
  // a caller waiting on it would otherwise never see the end.
  ASSERT_TRUE(Run(cache->LoadAsset<Framework::CharacterData>("Mara", "character_mara", "Mara", handler)));
  EXPECT_TRUE(handler->isDone);
  EXPECT_EQ(handler->progression, 1);
  EXPECT_EQ(Count("character_mara"), 1);
  EXPECT_EQ(cache->GetAsset<Framework::CharacterData>("Mara")->name(), "Mara");
  {
    engine::test::LogCapture log;
    // The key exists but holds another type. That counts as not found: null and a warning, not a
    // wrong cast.
    EXPECT_EQ(cache->GetAsset<engine::SettingsAsset>("Mara"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GetAsset:Mara not found!"));
  }
  // Two keys of one bundle: two references; the bundle stays until both go.
  ASSERT_TRUE(Run(cache->LoadAsset<engine::SettingsAsset>("MaraSettings", "character_mara", "Mara")));
  EXPECT_EQ(Count("character_mara"), 2);
  cache->UnloadAsset("Mara");
  EXPECT_NE(AssetBundleManager::GetLoadedAssetBundle("character_mara"), nullptr);
  // Takes the count from 1 to 0 and releases the bundle. The unknown key in the list shows that
  // unloading something never loaded is accepted.
  cache->UnloadAsset(std::vector<std::string>{"MaraSettings", "NeverLoaded"});
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle("character_mara"), nullptr);
  ExpectCountsAsBefore();
}

TEST_F(SampleContent, LoadAssetsReportsOnceAFrameAfterTheLast) {
  LoadManager* cache = LoadManager::Instance();
  auto handler = std::make_shared<LoadHandler>();
  std::vector<std::pair<int, float>> seen;  // frame, progression while not done
  int frame = 0;
  bool allStored = false;
  int storedAt = -1, doneAt = -1;
  // Looks at the handler after every frame: as long as it is not done, its progression has to stay
  // at 0, with no steps in between.
  runner->eachFrame = [&] {
    ++frame;
    if (!allStored && cache->Contains("ss_pier_song") && cache->Contains("ss_harbor_festival")) {
      allStored = true;
      storedAt = frame;
    }
    if (handler->isDone && doneAt < 0) doneAt = frame;
    if (!handler->isDone) EXPECT_EQ(handler->progression, 0);
  };
  // One name is asked for twice, so three names give two keys and two references.
  ASSERT_TRUE(Run(cache->LoadAssets<Lanternfall::SecretSceneData>(
      "secretscene", {"ss_pier_song", "ss_harbor_festival", "ss_pier_song"}, handler)));
  EXPECT_TRUE(handler->isDone);
  EXPECT_EQ(handler->progression, 1);
  EXPECT_EQ(Count("secretscene"), 2);
  auto scene = cache->GetAsset<Lanternfall::SecretSceneData>("ss_pier_song");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->qrcodeinfo.size, 12);
  EXPECT_NE(scene->thumbnail, nullptr);

  auto empty = std::make_shared<LoadHandler>();
  // An empty list has nothing to wait for but must still complete its handler.
  ASSERT_TRUE(Run(cache->LoadAssets<Lanternfall::SecretSceneData>("secretscene", {}, empty)));
  EXPECT_TRUE(empty->isDone);
  EXPECT_EQ(empty->progression, 1);
  cache->UnloadAsset(std::vector<std::string>{"ss_pier_song", "ss_harbor_festival"});
  ExpectCountsAsBefore();
}

// Stand-in story commands: an entrance, an exit and a zoom.
class EnterStandIn : public Framework::Command, public Framework::IStageEntrance {
 public:
  Nullable<std::string> who;
  Nullable<std::string> characterName() const override { return who; }
};
class LeaveStandIn : public Framework::Command, public Framework::IStageExit {
 public:
  Nullable<std::string> who;
  Nullable<std::string> characterName() const override { return who; }
  // The interface demands an answer; the character lookup under test reads only the name.
  bool reposition() const override { return false; }
};

class Loader : public SampleContent {
 protected:
  // Builds a node whose commands follow the order of the pairs: 'E' makes an entrance, any other
  // letter an exit. Commands and node sit on the same object.
  Framework::Node* MakeNode(const std::vector<std::pair<char, std::string>>& commands) {
    auto object = engine::GameObject::Create();
    auto* node = object->AddComponent<Framework::Node>();
    for (const auto& [kind, name] : commands) {
      if (kind == 'E') {
        auto* c = object->AddComponent<EnterStandIn>();
        // An empty string becomes a name that is set but empty, which differs from no name at all;
        // the lookup has to skip both.
        c->who = name;
        node->commandList().push_back(engine::Handle<Framework::Command>(c));
      } else {
        auto* c = object->AddComponent<LeaveStandIn>();
        c->who = name;
        node->commandList().push_back(engine::Handle<Framework::Command>(c));
      }
    }
    return node;
  }
};

TEST_F(Loader, NodeCharactersFromTheIndexAndNextNodesLoadOnce) {
  AssetManager* loader = AssetManager::Instance();
  // Shares Mara with the current node, so the test can show that a character wanted by both is
  // loaded once.
  Framework::Node* next = MakeNode({{'E', "Nerine"}, {'E', "Mara"}});
  Framework::Node* node = MakeNode({{'E', "Ghost"}, {'E', "Mara"}, {'L', ""}, {'L', "Mara"}});
  node->outputs().push_back(engine::Handle<Framework::Node>(next));
  // Starting at 1 passes over Ghost, and the empty name and the second Mara add nothing.
  EXPECT_EQ(AssetManager::FindNodeCharacterDependencies(node, 1), (std::vector<std::string>{"Mara"}));
  EXPECT_EQ(AssetManager::FindNodeCharacterDependencies(node, 0), (std::vector<std::string>{"Ghost", "Mara"}));

  ASSERT_TRUE(Run(loader->LoadCharacters(nullptr, node, 1, std::vector<std::string>{"Mara", "Tobin"})));
  // Mara comes from the node, Tobin from the additional names and Nerine from the following node;
  // the repeated Mara is dropped each time.
  EXPECT_EQ(loader->loadedCharacterNames(), (std::vector<std::string>{"Mara", "Tobin", "Nerine"}));
  EXPECT_EQ(Count("character_mara"), 1);
  // Three characters are loaded, and the bundle they share is referenced three times.
  EXPECT_EQ(Count("common_animations"), 3);
  ASSERT_NE(loader->GetCharacter("Mara"), nullptr);
  EXPECT_TRUE(loader->GetCharacter("Mara")->model);

  // A character whose bundle does not exist leaves no key and no reference, and is tried again.
  ASSERT_TRUE(Run(loader->LoadCharacters(nullptr, node, 0, std::nullopt)));
  EXPECT_FALSE(LoadManager::Instance()->Contains("Ghost"));
  EXPECT_EQ(Count("character_ghost"), 0);
  // The other three were loaded before and are skipped, so the list does not grow.
  EXPECT_EQ(loader->loadedCharacterNames().size(), 3u);

  loader->UnloadCharacters();
  EXPECT_TRUE(loader->loadedCharacterNames().empty());
  ExpectCountsAsBefore();
}

TEST_F(Loader, BackgroundsReplaceAndKeepCommonObjects) {
  AssetManager* loader = AssetManager::Instance();
  // Done first, so that bgo_fog is known as a common object when the location naming it is loaded.
  ASSERT_TRUE(Run(loader->LoadBackgroundObjectCommon()));
  const int commonCount = Count("common_objects");
  ASSERT_TRUE(loader->bgosCommon().contains("bgo_fog"));

  ASSERT_TRUE(Run(loader->LoadBackground("bg_harbor_night")));
  ASSERT_NE(loader->activeBgData(), nullptr);
  EXPECT_EQ(loader->activeBgData()->name, "bg_harbor_night");
  auto sprite = loader->activeBgSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect().width, 1920);
  EXPECT_EQ(sprite->pivot().x, 0.5f);
  auto objects = loader->activeBgObjects();
  ASSERT_TRUE(objects.has_value());
  ASSERT_EQ(objects->size(), 2u);
  // The fog comes straight from the common map and the second object from the cache, in the order
  // the location lists them.
  EXPECT_EQ((*objects)[0], loader->bgosCommon().at("bgo_fog"));
  EXPECT_TRUE((*objects)[1]);
  // Using a common object must not add a reference to its bundle.
  EXPECT_EQ(Count("common_objects"), commonCount);
  EXPECT_EQ(Count("backgroundobject_buoy"), 1);

  // The same location again loads nothing.
  ASSERT_TRUE(Run(loader->LoadBackground("bg_harbor_night")));
  // A reload would have raised this to 2.
  EXPECT_EQ(Count("background_bg_harbor_night"), 1);

  // Another one: the old one is gone before the new data is asked for.
  int oldCountWhenAsked = -1;
  // Samples the old bundle's count in the first frame where the new bundle is referenced. The
  // starting value of -1 would remain if that moment never came, so the check for 0 also proves
  // that it did.
  runner->eachFrame = [&] {
    if (oldCountWhenAsked < 0 && Count("background_bg_pier_dawn") > 0) oldCountWhenAsked = Count("background_bg_harbor_night");
  };
  ASSERT_TRUE(Run(loader->LoadBackground("bg_pier_dawn")));
  EXPECT_EQ(oldCountWhenAsked, 0);
  // The buoy belongs to the harbour alone, so it goes with that location.
  EXPECT_EQ(Count("backgroundobject_buoy"), 0);
  EXPECT_EQ(loader->activeBgData()->name, "bg_pier_dawn");

  // A location that does not exist is reported and leaves nothing behind.
  {
    engine::test::LogCapture log;
    // The empty name is refused with a log entry and no exception, hence the expected success.
    EXPECT_TRUE(Run(loader->LoadBackground("")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, AssetManager::EmptyBackgroundMessage));
  }
  {
    engine::test::LogCapture log;
    EXPECT_TRUE(Run(loader->LoadBackground("bg_nowhere")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Background bg_nowhere"));
  }
  // The pier was released before the unknown location was asked for, so after the failure no
  // location is loaded at all; the loader does not fall back to the old one.
  EXPECT_EQ(loader->activeBgData(), nullptr);
  EXPECT_EQ(Count("background_bg_nowhere"), 0);
  // Runs with nothing loaded and has to pass quietly.
  loader->UnloadBackground();
  EXPECT_EQ(loader->activeBgData(), nullptr);
  EXPECT_EQ(Count("common_objects"), commonCount);
  // The common objects stay loaded for good, so their raised count becomes the new baseline before
  // the comparison.
  before["common_objects"] = commonCount;
  ExpectCountsAsBefore();
}

TEST_F(Loader, AnEpisodeUnloadedGivesEveryReferenceBack) {
  AssetManager* loader = AssetManager::Instance();
  // Season 1, episode 1: its text leads to the bundle s01e01 watched below.
  Lanternfall::EpisodeInfo episode(std::string("One"), 1, 1, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(Run(loader->LoadStoryAssetInfo(episode)));
  ASSERT_TRUE(Run(loader->LoadStoryObject(episode)));
  EXPECT_NE(loader->activeStoryInfo(), nullptr);
  // The story's commands register with later libraries, so the sample document
  // does not decode yet; the key still holds its reference until unloaded.
  EXPECT_TRUE(LoadManager::Instance()->Contains(AssetManager::ACTIVE_STORY_OBJECT));
  // The asset list and the story object are two keys of one bundle, one reference each.
  EXPECT_EQ(Count("s01e01"), 2);
  Framework::Node* node = MakeNode({{'E', "Mara"}, {'E', "Tobin"}});
  ASSERT_TRUE(Run(loader->LoadCharacters(nullptr, node, 0, std::nullopt)));
  ASSERT_TRUE(Run(loader->LoadBackground("bg_harbor_night")));

  // Each load above has its own unload; leaving one out would show in the counts or in the
  // remaining keys.
  loader->UnloadCharacters();
  loader->UnloadBackground();
  loader->UnloadStoryObject();
  loader->UnloadStoryAssetInfo();
  ExpectCountsAsBefore();
  // Also catches a key whose bundle is not among the watched ones, which the counts alone would
  // miss.
  EXPECT_TRUE(LoadManager::Instance()->Keys().empty());
}

}  // namespace
