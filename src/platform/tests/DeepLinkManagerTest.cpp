/*
 * Follows a link request from Initialize to the finished share link, and a link that opened the
 * game from the kit to the listeners of OnRestoreScene. DeepLinkKitStandIn takes the kit's place:
 * it answers requests from a scripted list and reports on a later frame. Frames advance only
 * through the harness, so a test can look at the state between request and answer. The manager
 * component has to exist before Initialize, or no request goes out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "platform/kits/DeepLinkKitStandIn.h"
#include "platform/social/DeepLinkManager.h"

namespace {

using namespace Lanternfall::Platform;
using Scene = DeepLinkKitStandIn::Scene;
using Nullable = DeepLinkManager::Nullable;

class DeepLinkManagerTest : public ::testing::Test {
 public:
  ~DeepLinkManagerTest() override { DeepLinkKitStandIn::Reset(); }

  DeepLinkManager* Create() { return engine::GameObject::Create("DeepLinkManager")->AddComponent<DeepLinkManager>(); }
  // A kit whose service hands out the given answers in turn.
  void Answers(std::vector<DeepLinkKitStandIn::Answer> answers) {
    // The lambda owns its copy of the answers and its own position, hence mutable; the position
    // moves on by one per request.
    DeepLinkKitStandIn::SetLinkService([answers, next = size_t(0)](const Scene&) mutable {
      // The last answer repeats when the list is used up: two answers are read at 0, 1, 1 and so
      // on. With an empty list at throws.
      return answers.at(std::min(next++, answers.size() - 1));
    });
  }
  Nullable Url() {
    // Starts with a value so that a call without a link has to clear it; the check below then ties
    // the return value to the content.
    Nullable url = std::string("stale");
    bool known = DeepLinkManager::TryGetUrl(url);
    EXPECT_EQ(known, url.has_value());
    return url;
  }
  bool Logged(engine::LogLevel level, const std::string& text) {
    for (const auto& line : h.logLines())
      if (line.level == level && line.message == text) return true;
    return false;
  }

  // Declared before the harness, which is built on it and so must be destroyed first.
  engine::Engine engine;
  engine::ScreenHarness h{engine};
};

TEST_F(DeepLinkManagerTest, BeforeTheComponentExistsNothingIsAskedAndThereIsNoLink) {
  Answers({{"M1", ""}});
  DeepLinkManager::Initialize("https://links.example/share", std::string("K7Q2"));
  h.Step(2);
  EXPECT_EQ(DeepLinkKitStandIn::requestCount(), 0);
  EXPECT_EQ(Url(), std::nullopt);
}

TEST_F(DeepLinkManagerTest, TheLinkIdOfTheBaseSceneIsAskedOnceAndMakesTheShareLink) {
  // M2 is there to expose a second request, which would put it into the link.
  Answers({{"M1", ""}, {"M2", ""}});
  Create();
  DeepLinkManager::Initialize("https://links.example/share", std::string("K7Q2"));
  ASSERT_EQ(DeepLinkKitStandIn::requestCount(), 1);
  const Scene& asked = DeepLinkKitStandIn::lastRequest();
  EXPECT_EQ(asked.path, "base");
  EXPECT_EQ(asked.customParameters, (DeepLinkKitStandIn::Parameters{{"uid", "K7Q2"}}));
  EXPECT_TRUE(DeepLinkManager::instance()->isWaittingGetMobId());
  EXPECT_EQ(Url(), std::nullopt) << "no link before the kit answers";

  // No frame has run yet, so the first request is still open. This call neither asks again nor
  // replaces the address, as the link below shows.
  DeepLinkManager::Initialize("https://other.example/s", std::string("OTHER"));
  EXPECT_EQ(DeepLinkKitStandIn::requestCount(), 1) << "one request at a time";

  h.Step();
  EXPECT_FALSE(DeepLinkManager::instance()->isWaittingGetMobId());
  // The link is the address of the request, then ?mobId= and the id from the kit.
  EXPECT_EQ(Url(), std::optional<std::string>("https://links.example/share?mobId=M1"));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "MobId M1 err "));

  DeepLinkManager::Initialize("https://other.example/s", std::string("OTHER"));
  h.Step();
  EXPECT_EQ(DeepLinkKitStandIn::requestCount(), 1) << "a known link id is final for the run";
  EXPECT_EQ(Url(), std::optional<std::string>("https://links.example/share?mobId=M1"));
}

TEST_F(DeepLinkManagerTest, AKitErrorLeavesNoLinkAndALaterStartAsksAgainWithItsOwnAddress) {
  // The error ends the waiting state without storing an id, which is what lets the next Initialize
  // send a request.
  Answers({{"", "quota exceeded"}, {"M9", ""}});
  Create();
  DeepLinkManager::Initialize("https://links.example/share", std::string("K7Q2"));
  h.Step();
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "GetMobIdError quota exceeded"));
  EXPECT_FALSE(DeepLinkManager::instance()->isWaittingGetMobId());
  EXPECT_EQ(Url(), std::nullopt);

  DeepLinkManager::Initialize("https://next.example/s", std::nullopt);
  EXPECT_EQ(DeepLinkKitStandIn::requestCount(), 2);
  EXPECT_EQ(DeepLinkKitStandIn::lastRequest().customParameters, (DeepLinkKitStandIn::Parameters{{"uid", ""}}))
      << "a player without a code yet asks with an empty uid";
  h.Step();
  // Built from the address of the second call; nothing of the failed first one is kept.
  EXPECT_EQ(Url(), std::optional<std::string>("https://next.example/s?mobId=M9"));
}

TEST_F(DeepLinkManagerTest, ThisMachinesKitHasNoServiceAndGivesNoLink) {
  Create();
  DeepLinkManager::Initialize("https://links.example/share", std::string("K7Q2"));
  h.Step();
  EXPECT_TRUE(Logged(engine::LogLevel::Error, std::string("GetMobIdError ") + DeepLinkKitStandIn::kNoKit));
  EXPECT_EQ(Url(), std::nullopt);
}

TEST_F(DeepLinkManagerTest, AnAnswerAfterTheManagerWentAwayIsDropped) {
  Answers({{"M1", ""}});
  DeepLinkManager* manager = Create();
  DeepLinkManager::Initialize("https://links.example/share", std::string("K7Q2"));
  // Destroyed between the request and the frame that would deliver the answer.
  engine::Object::DestroyImmediate(manager->gameObject());
  h.Step();
  EXPECT_EQ(DeepLinkManager::instance(), nullptr);
  EXPECT_EQ(Url(), std::nullopt);
}

TEST_F(DeepLinkManagerTest, RestoredScenesAreLoggedAndPassedOnWithTheirUid) {
  Create();
  struct Restored {
    std::string path;
    Nullable uid;
  };
  std::vector<Restored> heard;
  auto token = DeepLinkManager::OnRestoreScene.Add(
      [&](const std::string& path, const Nullable& uid) { heard.push_back({path, uid}); });

  // The last two cases both pass on no uid, but their log lines differ: null for missing
  // parameters, the JSON object for parameters without that key.
  const struct {
    const char* name;
    Scene scene;
    const char* logged;
    Nullable uid;
  } cases[] = {
      {"an invitation", {"base", DeepLinkKitStandIn::Parameters{{"uid", "K7Q2"}}}, R"(RestoreScene base {"uid":"K7Q2"})",
       std::string("K7Q2")},
      {"no parameters at all", {"base", std::nullopt}, "RestoreScene base null", std::nullopt},
      {"parameters without a uid", {"promo", DeepLinkKitStandIn::Parameters{{"from", "mail"}}},
       R"(RestoreScene promo {"from":"mail"})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the count of one and the log line belong to this scene.
    heard.clear();
    h.ClearLog();
    DeepLinkKitStandIn::OpenedFromLink(c.scene);
    EXPECT_TRUE(heard.empty()) << "the kit reports on a later frame";
    h.Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].path, c.scene.path);
    EXPECT_EQ(heard[0].uid, c.uid);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, c.logged));
  }

  DeepLinkManager::OnRestoreScene.Remove(token);
  heard.clear();
  h.ClearLog();
  // With the last listener removed the line still appears, so the logging does not depend on
  // anyone listening.
  DeepLinkKitStandIn::OpenedFromLink({"base", DeepLinkKitStandIn::Parameters{{"uid", "K7Q2"}}});
  h.Step();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(Logged(engine::LogLevel::Info, R"(RestoreScene base {"uid":"K7Q2"})")) << "still logged without listeners";
}

}  // namespace
