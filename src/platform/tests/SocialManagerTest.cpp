/*
 * Checks how social settings JSON becomes a SocialConfig, how SocialManager puts one of its groups
 * in force, and how the base-resource start-up hands the settings over. Data runs from a JSON text
 * through Decode to a config, then through Initialize or SwitchGroup to a platform object, whose
 * sign-in results come back through the manager's LoginCallback. The manager, its share service,
 * the factory's settings and the start-up flags are reached through statics, so the fixtures reset
 * state around each test. The start-up tests pack settings into a bundle and run the start-up
 * routine over it, while the last test reads the sample content of the source tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/File.h"
#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "platform/social/GameCenter.h"
#include "platform/social/GooglePlay.h"
#include "platform/social/MobShareSDK.h"
#include "platform/social/SocialException.h"
#include "platform/social/SocialManager.h"
#include "platform/social/SocialPlatformFactory.h"
#include "platform/social/SocialPlatformTypeExtension.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "resources/game/GameResource.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/tests/ContentTestSupport.h"
#include "resources/tests/ResourcesTestSupport.h"
#include "SocialTestSupport.h"

namespace {

using namespace Vantorel::Social;
namespace RM = Vantorel::Kelt::ResourceManagement;

// Turns a captured exception into text that a test can compare. An empty pointer gives "", so ""
// stands for a run that threw nothing. Only types derived from std::exception are turned into
// text; others leave the function as exceptions.
std::string What(const std::exception_ptr& error) {
  if (!error) return "";
  try {
    // An exception_ptr gives no access to its message, so it has to be thrown again and caught by
    // type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

using social_test::Decode;

// The groups cover the spellings the decoder accepts: "harbor" gives a platform name with both
// other fields, "pier" gives a platform number and an explicit null list, and "shore" gives the
// platform alone.
const char* kTwoGroups = R"({"socialList": {
  "harbor": {"loginPlatform": "SinaWeibo", "sharePlatformList": [1, 22], "shareBaseUrl": "https://share.example/h"},
  "pier": {"loginPlatform": 10000, "sharePlatformList": null},
  "shore": {"loginPlatform": "GooglePlay"}}})";

TEST(SocialConfigTest, GroupsReadFromTheSettingsAsset) {
  auto config = Decode(kTwoGroups);
  // A fatal check, because the lines below dereference the config.
  ASSERT_NE(config, nullptr);
  const auto& harbor = (*config)["harbor"];
  EXPECT_EQ(harbor.loginPlatform, SocialPlatformType::SinaWeibo);
  EXPECT_EQ(harbor.sharePlatformList, (std::optional<std::vector<int>>{{1, 22}}));
  EXPECT_EQ(harbor.shareBaseUrl, "https://share.example/h");
  const auto& pier = (*config)["pier"];
  EXPECT_EQ(pier.loginPlatform, SocialPlatformType::GameCenter);
  // A null list reads as no list at all, which is distinct from an empty one. The address, left
  // out of "pier", reads as empty text instead.
  EXPECT_EQ(pier.sharePlatformList, std::nullopt);
  EXPECT_EQ(pier.shareBaseUrl, "");
  EXPECT_EQ((*config)["shore"].loginPlatform, SocialPlatformType::GooglePlay);
  // Lookup is case-sensitive, and an unknown name throws where a standard map would quietly add an
  // entry.
  EXPECT_THROW((*config)["Harbor"], SocialException);
  // Leaving out "socialList" is accepted and gives a config without groups.
  EXPECT_TRUE(Decode("{}")->socialList.empty());
}

// Each text is well-formed JSON with one value of the wrong shape or missing. The share cases
// carry a valid platform, 1, so the failure can only come from the field under test. The exception
// type is left open.
TEST(SocialConfigTest, BadSettingsFailTheAsset) {
  struct Case {
    const char* name;
    const char* json;
  } cases[] = {
      {"not an object", "[]"},
      {"groups not an object", R"({"socialList": []})"},
      {"group not an object", R"({"socialList": {"a": 1}})"},
      {"no platform", R"({"socialList": {"a": {"shareBaseUrl": ""}}})"},
      {"unknown platform name", R"({"socialList": {"a": {"loginPlatform": "Myspace"}}})"},
      {"share list not a list", R"({"socialList": {"a": {"loginPlatform": 1, "sharePlatformList": 1}}})"},
      {"share platform not a number", R"({"socialList": {"a": {"loginPlatform": 1, "sharePlatformList": ["x"]}}})"},
      {"address not a text", R"({"socialList": {"a": {"loginPlatform": 1, "shareBaseUrl": 5}}})"},
  };
  for (const auto& c : cases) EXPECT_ANY_THROW(Decode(c.json)) << c.name;
}

// A share service that keeps what it was asked.
struct RecordingShare : IShare {
  // One entry per PublishTo call, nullopt where the group offers no list. Entries at the same
  // index here and in texts belong to the same call.
  std::vector<std::optional<std::vector<int>>> platforms;
  std::vector<std::string> texts;
  // Answers before returning and reports platform 22 as successful whatever was offered, so tests
  // need no frames to see the result.
  void PublishTo(const Kestrix::BaseGame::Nullable<std::vector<int>>& offered, const std::string& content,
                 const Kestrix::BaseGame::Nullable<std::string>& title, std::shared_ptr<engine::Texture>,
                 ShareCallback callback) override {
    platforms.push_back(offered);
    texts.push_back(content + "|" + title.value_or("<none>"));
    if (callback) callback(22, true);
  }
};

class SocialManagerTest : public social_test::SocialFixture {
 protected:
  // The share service is set through a static call and would otherwise still be in place for the
  // next test.
  ~SocialManagerTest() override { SocialManager::SetShare(nullptr); }
  // Looks the manager up on each call, so no test holds on to one from an earlier run.
  SocialManager& Manager() { return SocialManager::Instance(); }
  // Decoded anew for each test, since gtest builds a new fixture object every time.
  std::shared_ptr<SocialConfig> config = Decode(kTwoGroups);
};

TEST_F(SocialManagerTest, OneManagerKeptAcrossSceneLoads) {
  SocialManager* manager = &Manager();
  EXPECT_EQ(manager->gameObject()->name(), "SocialManager");
  EXPECT_EQ(&Manager(), manager);
  // A control object: it must vanish with the old scene, which proves that the load really cleared
  // it and that the manager's survival means something.
  engine::Handle<engine::GameObject> plain(engine::GameObject::Create("Plain"));
  // A handle turns false once its object is destroyed, which a raw pointer cannot show.
  engine::Handle<SocialManager> kept(manager);
  engine::SceneManager::Register("SocialNext", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("SocialNext");
  Frames(2);
  EXPECT_FALSE(plain);
  // Checked before the addresses are compared, because a new manager could happen to sit at the
  // old address.
  ASSERT_TRUE(kept);
  EXPECT_EQ(&Manager(), manager);
}

// Without a group in force there is no platform to ask, so even the plain query IsLogined throws
// instead of answering false. A null config is refused in the same way.
TEST_F(SocialManagerTest, BeforeTheSettingsNothingIsForwarded) {
  EXPECT_THROW(Manager().CurrentSocialData(), SocialException);
  EXPECT_THROW(Manager().IsLogined(), SocialException);
  EXPECT_THROW(Manager().Login(), SocialException);
  EXPECT_THROW(Manager().PlayerSocialId(), SocialException);
  EXPECT_THROW(Manager().Initialize(nullptr, "harbor"), SocialException);
}

TEST_F(SocialManagerTest, TheGroupsPlatformIsMadeAndItsSignInsReported) {
  struct Case {
    const char* group;
    const char* kind;
  } cases[] = {{"harbor", "MobShareSDK"}, {"pier", "GameCenter"}, {"shore", "GooglePlay"}};
  for (const auto& c : cases) {
    // Initialize may be repeated on the same manager; each call puts the new group and its
    // platform in force.
    Manager().Initialize(config, c.group);
    EXPECT_EQ(Manager().currentGroup(), c.group);
    // Compares addresses: the manager hands out the entry inside the shared config, not a copy.
    EXPECT_EQ(&Manager().CurrentSocialData(), &(*config)[c.group]);
    const auto& platform = Manager().socialPlatform();
    // A cast to the wrong class gives null, so the first cast that succeeds names the class.
    const std::string kind = std::dynamic_pointer_cast<MobShareSDK>(platform)  ? "MobShareSDK"
                             : std::dynamic_pointer_cast<GameCenter>(platform) ? "GameCenter"
                             : std::dynamic_pointer_cast<GooglePlay>(platform) ? "GooglePlay"
                                                                               : "other";
    EXPECT_EQ(kind, c.kind) << c.group;
  }
  // The sharing kit's platform was given the group's kit number.
  Manager().Initialize(config, "harbor");
  // "harbor" names SinaWeibo, whose number is 1.
  EXPECT_EQ(std::dynamic_pointer_cast<MobShareSDK>(Manager().socialPlatform())->platformType, 1);

  // Takes the group from the config given to Initialize, so Initialize has to come first.
  Manager().SwitchGroup("pier");
  std::vector<bool> seen;
  // The callback refers to the local list, so no report may arrive after the test has ended.
  Manager().LoginCallback.Add([&](bool ok) { seen.push_back(ok); });
  Manager().Login();
  // Game Center answers inside Login, so the failure is already recorded without running a frame.
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_FALSE(Manager().IsLogined());
  EXPECT_EQ(Manager().PlayerSocialId(), std::nullopt);
  EXPECT_TRUE(Manager().IsEnable());
}

TEST_F(SocialManagerTest, AnEarlierGroupsPlatformStillReports) {
  Manager().Initialize(config, "pier");
  // This reference keeps the first platform alive once the manager has moved on to another.
  auto earlier = Manager().socialPlatform();
  Manager().SwitchGroup("shore");
  EXPECT_NE(Manager().socialPlatform(), earlier);
  std::vector<bool> seen;
  Manager().LoginCallback.Add([&](bool ok) { seen.push_back(ok); });
  // The manager still listens to the platform it made for "pier", so the result reaches its
  // LoginCallback although "shore" is in force.
  earlier->Login();
  EXPECT_EQ(seen, std::vector<bool>{false});
}

// Covers both ways a switch can fail: the group does not exist, or it exists but its platform
// cannot be made. Either way the old group must stay in force.
TEST_F(SocialManagerTest, AFailedSwitchKeepsTheGroupInForce) {
  Manager().Initialize(config, "harbor");
  auto platform = Manager().socialPlatform();
  EXPECT_THROW(Manager().SwitchGroup("dunes"), SocialException);
  EXPECT_EQ(Manager().currentGroup(), "harbor");
  // Expects the same object, not merely another of the same class, so its sign-in state is kept as
  // well.
  EXPECT_EQ(Manager().socialPlatform(), platform);

  social_test::WriteText(SocialPlatformFactory::SocialPlatformSettingsFile, R"({"default": "Vantorel.Social.Nowhere"})");
  // The factory reads its file once, so without this reset the rewritten table would go unnoticed
  // and the switch to "pier" would succeed.
  SocialPlatformFactory::Reset();
  EXPECT_THROW(Manager().SwitchGroup("pier"), SocialException);
  EXPECT_EQ(Manager().currentGroup(), "harbor");
}

TEST_F(SocialManagerTest, SharesGoOutWithTheGroupsPlatforms) {
  Manager().Initialize(config, "harbor");
  std::vector<std::string> results;
  auto callback = [&](int platform, bool ok) { results.push_back(std::to_string(platform) + (ok ? " ok" : " failed")); };
  Manager().SharePublish("Come read", std::nullopt, nullptr, callback);
  // With no share service set, the callback still runs, before SharePublish returns, with platform
  // 0 and failure, so a caller is never left waiting.
  EXPECT_EQ(results, std::vector<std::string>{"0 failed"});
  EXPECT_TRUE(Logged("No sharing service"));

  auto share = std::make_shared<RecordingShare>();
  SocialManager::SetShare(share);
  Manager().SharePublish("Come read", std::string("Lanternfall"), nullptr, callback);
  // Switching between the two shares shows that the list is taken from the group in force at each
  // call: {1, 22} for "harbor", then none for "pier".
  Manager().SwitchGroup("pier");
  Manager().SharePublish("Again", std::nullopt, nullptr, nullptr);
  EXPECT_EQ(share->platforms, (std::vector<std::optional<std::vector<int>>>{std::vector<int>{1, 22}, std::nullopt}));
  EXPECT_EQ(share->texts, (std::vector<std::string>{"Come read|Lanternfall", "Again|<none>"}));
  // The second share passed no callback, so only the first adds a result here.
  EXPECT_EQ(results, (std::vector<std::string>{"0 failed", "22 ok"}));
}

// The base-resource start-up hands the settings over, over content built as the game ships it.
class SocialStartUp : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the data folders already exist when the texts are
  // written.
  SocialStartUp() {
    social_test::WriteSampleTexts();
    ResetRun();
  }
  ~SocialStartUp() override {
    // The runner goes first, so that it is gone before the state its routines work on is cleared.
    runner.reset();
    ResetRun();
  }
  // Clears what a start-up leaves in statics. isInited has to begin false because the tests read
  // it as the outcome of the run.
  static void ResetRun() {
    RM::AssetBundleManager::ResetState();
    Lanternfall::GameReourceExtensions::isInited = false;
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
  }
  // Installs a gameconfig bundle of the global settings and, unless null, the social settings.
  std::string Launch(const std::string& global, const char* social) {
    engine::AssetBundleWriter writer("gameconfig");
    writer.Add("GameGlobalConfig", "Settings", "GameGlobalConfig", global);
    if (social) writer.Add("SocialConfig", "Settings", "SocialConfig", social);
    RM::AssetBundleManifest abm;
    abm.assetBundles.Set("gameconfig", {"gameconfig", {}});
    ResourcesTest::BuildContent(folders.readOnly(), 3,
                                {{"Android.abm", abm.ToJson(), "", "base"}, {"gameconfig", writer.Build(), "gameconfig", "base"}});
    // Shared between the coroutine and this function, so the slot stays valid whichever of them
    // ends first.
    auto error = std::make_shared<std::exception_ptr>();
    // The lambda captures nothing and takes its inputs as parameters, which are stored in the
    // coroutine frame. Captures would live in the temporary lambda object and could be gone when
    // the routine resumes.
    EXPECT_TRUE(runner->RunToEnd([](engine::Routine inner, std::shared_ptr<std::exception_ptr> error) -> engine::Routine {
      try {
        // An exception from the start-up surfaces at this await, where it is stored, so the runner
        // sees a routine that ended normally.
        co_await std::move(inner);
      } catch (...) {
        *error = std::current_exception();
      }
    }(Lanternfall::GameReourceExtensions::TryInitializeBaseRes(Lanternfall::GameResource::Instance(), false), error)));
    // Empty when the start-up finished without an exception, otherwise the message of the one it
    // threw.
    return What(*error);
  }

  // Declared first and so destroyed last: the folders outlast the other members.
  ResourcesTest::DataFolderFixture folders;
  social_test::SocialReset reset;
  // Held by pointer so that it can be destroyed ahead of the other members and replaced between
  // launches.
  std::unique_ptr<ResourcesTest::RoutineRunner> runner = std::make_unique<ResourcesTest::RoutineRunner>();
};

TEST_F(SocialStartUp, TheGroupOfTheGlobalSettingsIsInForce) {
  ASSERT_EQ(Launch(R"({"socialGroup": "harbor"})", kTwoGroups), "");
  EXPECT_TRUE(Lanternfall::GameReourceExtensions::isInited);
  SocialManager& manager = SocialManager::Instance();
  EXPECT_EQ(manager.currentGroup(), "harbor");
  EXPECT_EQ(manager.CurrentSocialData().shareBaseUrl, "https://share.example/h");
  EXPECT_NE(std::dynamic_pointer_cast<MobShareSDK>(manager.socialPlatform()), nullptr);
  // The hand-over keeps its reference on the settings bundle, beside the global settings'.
  EXPECT_EQ(RM::AssetBundleManager::ReferenceCountOf("gameconfig"), 2);
}

// The three cases break the chain at different points: the asset is absent, the named group is not
// in it, or no group is named. Each must stop the start-up with its own message and leave isInited
// false.
TEST_F(SocialStartUp, MissingSettingsEndTheStartUp) {
  struct Case {
    const char* name;
    const char* global;
    const char* social;
    const char* message;
  } cases[] = {
      {"no settings asset", R"({"socialGroup": "harbor"})", nullptr, "No social settings"},
      {"group without entry", R"({"socialGroup": "dunes"})", kTwoGroups, "no group \"dunes\""},
      {"no group named", R"({"socialGroup": null})", kTwoGroups, "name no social group"},
  };
  for (const auto& c : cases) {
    // One engine at a time: the last case's goes first.
    runner.reset();
    ResetRun();
    runner = std::make_unique<ResourcesTest::RoutineRunner>();
    // A launch that wrongly succeeds returns "", which contains none of the messages, so it fails
    // here too.
    EXPECT_NE(Launch(c.global, c.social).find(c.message), std::string::npos) << c.name;
    EXPECT_FALSE(Lanternfall::GameReourceExtensions::isInited) << c.name;
  }
}

// The sample content agrees with itself: its group exists, and its platform is made and known to the server.
TEST(SampleSocialContent, TheShippedGroupSignsInThroughAKnownPlatform) {
  const std::filesystem::path content = std::filesystem::path(LNF_SOURCE_DIR) / "content";
  social_test::SocialReset reset;
  // Points the read-only data at the source tree, so the sample content is used instead of files
  // written by a test.
  engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
  auto global = Lanternfall::GameGlobalConfig::LoadFromFile(content / "settings" / "GameGlobalConfig.json");
  ASSERT_NE(global, nullptr);
  // Checked before the group name is dereferenced to look up its entry.
  ASSERT_TRUE(global->socialGroup.has_value());
  std::string json;
  ASSERT_TRUE(engine::File::ReadAll(content / "data" / "SocialConfig.json", json));
  auto config = Decode(json);
  const auto& data = (*config)[*global->socialGroup];
  EXPECT_NE(SocialPlatformFactory::Create(data.loginPlatform), nullptr);
  EXPECT_NO_THROW(SocialPlatformTypeExtension::ToAccountServicePlatformType(data.loginPlatform));
  // Empties the folder setting again, so later tests do not read from the source tree.
  engine::DataFolders::SetReadOnlyData({});
}

}  // namespace
