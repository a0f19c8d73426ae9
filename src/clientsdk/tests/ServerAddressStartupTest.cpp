/*
 * Checks how ClientService::Initialize arrives at a server address: by posting a lookup, by taking
 * the configured host as it is, or, when it can't, by raising an alert and staying unfinished. A
 * test sets up the host and switches of a StartupScene before it calls Initialize, then steps
 * frames until the task finishes or the alert appears. A loopback server replies where the answer
 * matters, and a client that never answers keeps a query pending. The final test covers the rule
 * for acceptable redirect targets by itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StartupTestSupport.h"
#include "clientsdk/service/ClientService.h"
#include "clientsdk/startup/PendrixClient.h"
#include "clientsdk/startup/RedirectClient.h"
#include "clientsdk/startup/RedirectTargetRule.h"
#include "engine/core/Object.h"
#include "engine/net/FakeHttpClient.h"
#include "foundation/redirect/TargetServerResponse.h"

using Kestrix::ClientSDK::PendrixClient;
using Kestrix::ClientSDK::RedirectionResult;
using Kestrix::ClientSDK::RedirectTargetRule;
using StartupTest::LogLines;
using StartupTest::QueryDirectly;
using StartupTest::LoopbackGameServer;
using StartupTest::StartupScene;

namespace {

// Missing components, throwing settings and a lost redirect client all end in this one code, so
// the alert alone doesn't tell them apart.
constexpr int32_t kNetworkAlert = 0x160002;

const std::string kOk = R"({"Result":{"Status":0,"TargetServerUrl":""}})";

TEST(ServerAddressStartup, QueryIsPostedAsPlainJsonByMemberName) {
  LoopbackGameServer server;
  LogLines log;
  StartupScene scene;
  // The host has a path of its own, so the lookup must be appended to it: "/game" becomes
  // "/game/target_server2".
  scene.environment->host = server.Root("/game");
  server.Answer(200, kOk);
  auto task = ClientService::Initialize();
  ASSERT_TRUE(scene.RunUntil([&] { return task->Finished(); }));

  auto posts = server.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].path, "/game/target_server2");
  EXPECT_EQ(posts[0].contentType, "application/json");
  // The keys are the member names exactly as spelled, DevideId included, so renaming a member
  // changes what is sent. The platform travels as a number here, while the reporter holds it as a
  // name.
  EXPECT_EQ(posts[0].body,
            R"({"PlatformEnum":6,"GameMainVersion":"1.4.2","GameBuildId":"142","DevideId":"device-7f3a"})");
  EXPECT_EQ(scene.redirect->serverUrl, server.Root("/game/target_server2"));
  // The reporter has the device and build facts of the lookup.
  EXPECT_EQ(PendrixClient::DevicePlatform(), "GooglePlay");
  EXPECT_EQ(PendrixClient::DeviceId(), "device-7f3a");
  EXPECT_EQ(PendrixClient::GameMainVersion(), "1.4.2");
  EXPECT_EQ(PendrixClient::GameBuildId(), "142");
  // The id reaches the query and the reporter, never the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Device Id <device id>"), 1);
  EXPECT_EQ(log.CountContaining("device-7f3a"), 0);
}

TEST(ServerAddressStartup, OfflineOrRedirectionOffUsesTheHostWithoutQuery) {
  struct Case {
    const char* name;
    bool offline;
    bool enableRedirection;
    const char* logLine;
  };
  // The offline row leaves redirection on, which shows that being offline takes precedence over
  // that switch.
  for (const Case& c : {Case{"offline", true, true, "Game is running offline"},
                        Case{"redirection off", false, false, "CheckRedirect Skipped"}}) {
    SCOPED_TRACE(c.name);
    LoopbackGameServer server;
    LogLines log;
    StartupScene scene;
    scene.environment->host = server.Root();
    scene.environment->offline = c.offline;
    scene.redirect->enableRedirection = c.enableRedirection;
    auto task = ClientService::Initialize();
    // Finished without a single frame, since there is nothing to wait for.
    ASSERT_TRUE(task->Finished());
    EXPECT_EQ(task->Value(), server.Root());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, c.logLine), 1);
    // A few more frames give a query sent by mistake the time to arrive before the empty list is
    // checked.
    scene.Frames(3);
    EXPECT_TRUE(server.Posts().empty());
  }
}

TEST(ServerAddressStartup, MissingComponentsAlertAndRetry) {
  struct Case {
    const char* name;
    bool withClientService;
    bool withRedirectClient;
  };
  for (const Case& c : {Case{"no ClientService", false, true}, Case{"no RedirectClient", true, false}}) {
    SCOPED_TRACE(c.name);
    StartupScene scene(nullptr, c.withClientService, c.withRedirectClient);
    scene.environment->host = "http://127.0.0.1:9";
    auto task = ClientService::Initialize();
    scene.Frames(1);
    ASSERT_EQ(scene.alerts->alerts.size(), 1u);
    EXPECT_EQ(scene.alerts->alerts[0].code, kNetworkAlert);
    // Pressing the alert starts another try. The component is still missing, so a second alert
    // follows within the 12 frames and the task stays open instead of finishing without an
    // address.
    scene.alerts->Press();
    scene.Frames(12);
    EXPECT_EQ(scene.alerts->alerts.size(), 2u);
    EXPECT_FALSE(task->Finished());
  }
}

TEST(ServerAddressStartup, BrokenLookupStillEndsWithTheAlert) {
  struct Case {
    const char* name;
    bool hostThrows;
    bool destroyRedirectClient;
  };
  for (const Case& c : {Case{"the settings throw", true, false},
                        Case{"the redirect client goes away mid-query", false, true}}) {
    SCOPED_TRACE(c.name);
    auto silent = std::make_shared<engine::net::FakeHttpClient>();  // never answers
    StartupScene scene(silent);
    scene.environment->host = "http://127.0.0.1:7001";
    scene.environment->hostThrows = c.hostThrows;
    auto task = ClientService::Initialize();
    scene.Frames(2);
    if (c.destroyRedirectClient) {
      // No alert yet proves that the query was still pending, so the one after the destruction
      // comes from losing the client.
      EXPECT_TRUE(scene.alerts->alerts.empty());
      engine::Object::Destroy(scene.redirect->gameObject());
      scene.Frames(2);
    }
    ASSERT_EQ(scene.alerts->alerts.size(), 1u);
    EXPECT_EQ(scene.alerts->alerts[0].code, kNetworkAlert);
    EXPECT_FALSE(task->Finished());
  }
}

TEST(ServerAddressStartup, PatchFactsAndExtraParametersTakeExactKeysLastWins) {
  LoopbackGameServer server;
  StartupScene scene;
  scene.environment->host = server.Root();
  // Keys match by exact case, and the last match wins: patch_url is "first", then "third", and
  // PATCH_URL doesn't count. The null entry, the one without a key and the unknown "other" are
  // passed over without spoiling the rest.
  server.Answer(200, R"({"Result":{"Status":0,"TargetPatchId":"patch-17","TargetPatchSignature":"sig",
    "Parameters":[{"Key":"patch_url","Value":"first"},{"Key":"PATCH_URL","Value":"capitals"},
                  {"Key":"patch_url","Value":"third"},{"Key":"patch_url2","Value":"fallback"},
                  null,{"Value":"no key"},{"Key":"ota_url","Value":"ota"},{"Key":"other","Value":"x"}]}})");
  auto task = ClientService::Initialize();
  ASSERT_TRUE(scene.RunUntil([&] { return task->Finished(); }));
  EXPECT_EQ(PendrixClient::GamePatchId(), "patch-17");

  // Asks once more outside the startup, because the extra parameters are read from the result
  // itself. The same prepared answer serves both lookups.
  std::optional<RedirectionResult> direct = QueryDirectly(scene, server.Root());
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(direct->Extra().TargetPatchId, "patch-17");
  EXPECT_EQ(direct->Extra().TargetPatchSignature, "sig");
  EXPECT_EQ(direct->Extra().PatchServerUrl, "third");
  EXPECT_EQ(direct->Extra().FallbackPatchServerUrl, "fallback");
  EXPECT_EQ(direct->Extra().OTAServerUrl, "ota");
}

TEST(RedirectTargetRule, HttpsOrLoopbackHttpOnly) {
  struct Case {
    const char* url;
    bool accepted;
  };
  // HTTPS needs a non-empty host; plain HTTP must also point to loopback, by name or number, in
  // upper or lower case. The host is what follows an '@', so a loopback address before it doesn't
  // help, nor does a name that merely begins like one. An unclosed bracket, a port with a letter,
  // a space or a line break is refused, as is a missing scheme.
  const Case cases[] = {
      {"https://game.example.com", true},
      {"HTTPS://game.example.com:8443/root", true},
      {"https://[2001:db8::1]/x", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.9.8.7", true},
      {"http://localhost:3000/api", true},
      {"http://LocalHost", true},
      {"http://[::1]:8080", true},
      {"http://user@127.0.0.1", true},
      {"http://game.example.com", false},
      {"http://10.20.30.40:8080", false},
      {"http://127.0.0.1.example.com", false},
      {"http://127.0.0.1@evil.example.com", false},
      {"http://[::2]", false},
      {"http://[::1", false},
      {"http://127.0.0.1:80x", false},
      {"https://", false},
      {"https://:443", false},
      {"ftp://127.0.0.1", false},
      {"127.0.0.1:8080", false},
      {"", false},
      {"https://game.example.com/a b", false},
      {"http://127.0.0.1\n.evil.example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RedirectTargetRule::IsAccepted(c.url), c.accepted) << c.url;
}

}  // namespace
