#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StartupTestSupport.h"
#include "clientsdk/ClientService.h"
#include "clientsdk/PendrixClient.h"
#include "clientsdk/RedirectClient.h"
#include "clientsdk/RedirectTargetRule.h"
#include "foundation/TargetServerResponse.h"

using Kestrix::ClientSDK::PendrixClient;
using Kestrix::ClientSDK::RedirectionResult;
using Kestrix::ClientSDK::RedirectTargetRule;
using StartupTest::LogLines;
using StartupTest::LoopbackGameServer;
using StartupTest::RefusingPort;
using StartupTest::StartupScene;

namespace {

constexpr int32_t kNetworkAlert = 0x160002;
constexpr int32_t kVersionAlert = 0x1004;
constexpr int32_t kUnknown = 0x80001;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Asks the redirect client directly, as ClientService does, and waits for its answer.
std::optional<RedirectionResult> QueryDirectly(StartupScene& scene, const std::string& host) {
  std::optional<RedirectionResult> answer;
  scene.redirect->serverUrl = host + "/target_server2";
  Kestrix::BaseGame::Redirection::TargetServer query;
  query.PlatformEnum = 6;
  scene.redirect->CheckRedirect(query, [&answer](const RedirectionResult& result) { answer = result; });
  if (!scene.RunUntil([&] { return answer.has_value(); })) return std::nullopt;
  return answer;
}

struct StatusRow {
  const char* name;
  int httpStatus;
  std::string body;  // "{B}" stands for another server's root, "{host}" for the host
  // "{B}", "{host}" or a URL: the address Initialize yields; empty when it must fail.
  std::string address;
  int32_t alertCode;  // when it fails
  // What the redirect client itself made of the answer.
  std::string responseStatus;
  int32_t statusCode;
  int32_t errorCode;
  bool refusedHost = false;
};

const std::string kOk = R"({"Result":{"Status":0,"TargetServerUrl":""}})";

TEST(ServerAddressStartup, RedirectStatusTable) {
  const StatusRow rows[] = {
      {"status 0 names another server", 200, R"({"Result":{"Status":0,"TargetServerUrl":"{B}"}})", "{B}", 0, "Ok", 0, 0},
      {"status 0 without a url keeps the host", 200, kOk, "{host}", 0, "Ok", 0, 0},
      {"status 0 without Result's url key keeps the host", 200, R"({"Result":{"Status":0}})", "{host}", 0, "Ok", 0, 0},
      {"status 1 keeps the host", 200, R"({"Result":{"Status":1,"TargetServerUrl":"{B}"}})", "{host}", 0, "Disabled", 1, 0},
      {"status 2 redirects", 200, R"({"Result":{"Status":2,"TargetServerUrl":"{B}"}})", "{B}", 0, "RequireRedirect", 2, 0},
      {"status 2 without a url fails", 200, R"({"Result":{"Status":2}})", "", kNetworkAlert, "RequireRedirect", 2,
       kUnknown},
      {"status 3 keeps the host", 200, R"({"Result":{"Status":3,"TargetServerUrl":"{B}"}})", "{host}", 0,
       "RedirectMissed", 3, 0},
      {"status 4 asks for an update", 200, R"({"Result":{"Status":4,"TargetServerUrl":"{B}"}})", "", kVersionAlert,
       "Upgrade", 4, 0},
      {"unknown status 7 keeps the host", 200, R"({"Result":{"Status":7,"TargetServerUrl":"{B}"}})", "{host}", 0, "",
       7, 0},
      {"snake_case url key is not read", 200, R"({"result":{"status":0,"target_server_url":"{B}"}})", "{host}", 0,
       "Ok", 0, 0},
      {"status key in lower case", 200, R"({"Result":{"status":2,"TargetServerUrl":"{B}"}})", "{B}", 0,
       "RequireRedirect", 2, 0},
      {"keys in capitals", 200, R"({"RESULT":{"STATUS":2,"TARGETSERVERURL":"{B}"}})", "{B}", 0, "RequireRedirect", 2,
       0},
      {"exact key wins over another casing", 200, R"({"Result":{"status":1,"Status":2,"TargetServerUrl":"{B}"}})",
       "{B}", 0, "RequireRedirect", 2, 0},
      {"error code in the answer", 200, R"({"ErrorCode":4242,"ErrorMessage":"no route","Result":{"Status":0}})", "",
       kNetworkAlert, "", 0, 4242},
      {"HTTP 500", 500, kOk, "", kNetworkAlert, "", 0, 500},
      {"HTTP 201 is no success", 201, kOk, "", kNetworkAlert, "", 0, 201},
      {"HTTP 200 with an empty body", 200, "", "", kNetworkAlert, "", 0, 200},
      {"body null", 200, "null", "", kNetworkAlert, "", 0, 200},
      {"body cut short", 200, R"({"Result":{"Status":)", "", kNetworkAlert, "", 0, kUnknown},
      {"body of another shape", 200, R"([1,2])", "", kNetworkAlert, "", 0, kUnknown},
      {"neither error nor result", 200, "{}", "", kNetworkAlert, "", 0, kUnknown},
      {"plain http off this machine is refused", 200,
       R"({"Result":{"Status":2,"TargetServerUrl":"http://10.20.30.40:8080"}})", "{host}", 0, "RequireRedirect", 2, 0},
      {"https target is taken", 200, R"({"Result":{"Status":0,"TargetServerUrl":"https://game.example.com"}})",
       "https://game.example.com", 0, "Ok", 0, 0},
      {"connection refused", 200, kOk, "", kNetworkAlert, "", 0, kUnknown, true},
  };

  LoopbackGameServer server;
  RefusingPort refused;
  for (const StatusRow& row : rows) {
    SCOPED_TRACE(row.name);
    LogLines log;
    StartupScene scene;
    const std::string host = row.refusedHost ? refused.Root() : server.Root();
    const std::string other = server.Root("/b");
    auto expand = [&](const std::string& text) { return Replace(Replace(text, "{B}", other), "{host}", host); };
    scene.environment->host = host;
    server.Answer(row.httpStatus, expand(row.body));
    const size_t queriesBefore = server.PostsTo("/target_server2");

    auto task = ClientService::Initialize();
    ASSERT_TRUE(scene.RunUntil([&] { return task->Finished() || !scene.alerts->alerts.empty(); }));

    if (!row.address.empty()) {
      const std::string expected = expand(row.address);
      ASSERT_FALSE(task->Error().has_value());
      EXPECT_EQ(task->Value(), expected);
      EXPECT_TRUE(scene.alerts->alerts.empty());
      EXPECT_EQ(PendrixClient::RootUrl(), expected);
      EXPECT_EQ(scene.service->gameServerAddress, expected);

      // The second call is answered from the stored address, without a query.
      auto again = ClientService::Initialize();
      ASSERT_TRUE(again->Finished());
      EXPECT_EQ(again->Value(), expected);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 1);
      EXPECT_EQ(server.PostsTo("/target_server2"), queriesBefore + 1);
    } else {
      EXPECT_FALSE(task->Finished());
      ASSERT_EQ(scene.alerts->alerts.size(), 1u);
      EXPECT_EQ(scene.alerts->alerts[0].code, row.alertCode);

      // Nothing happens until the button; the new attempt starts 1 s after it,
      // reading the host afresh, and its success finishes the caller's awaitable.
      scene.Frames(5);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 1);
      scene.environment->host = server.Root();
      server.Answer(200, kOk);
      scene.alerts->Press();
      scene.Frames(9);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 1);
      scene.Frames(2);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 2);
      ASSERT_TRUE(scene.RunUntil([&] { return task->Finished(); }));
      EXPECT_EQ(task->Value(), server.Root());
      EXPECT_EQ(scene.alerts->alerts.size(), 1u);
    }

    server.Answer(row.httpStatus, expand(row.body));
    std::optional<RedirectionResult> direct = QueryDirectly(scene, host);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->ResponseStatus, row.responseStatus);
    EXPECT_EQ(direct->StatusCode, row.statusCode);
    EXPECT_EQ(direct->ErrorCode, row.errorCode);
  }
}

TEST(ServerAddressStartup, QueryIsPostedAsPlainJsonByMemberName) {
  LoopbackGameServer server;
  StartupScene scene;
  scene.environment->host = server.Root("/game");
  server.Answer(200, kOk);
  auto task = ClientService::Initialize();
  ASSERT_TRUE(scene.RunUntil([&] { return task->Finished(); }));

  auto posts = server.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].path, "/game/target_server2");
  EXPECT_EQ(posts[0].contentType, "application/json");
  EXPECT_EQ(posts[0].body,
            R"({"PlatformEnum":6,"GameMainVersion":"1.4.2","GameBuildId":"142","DevideId":"device-7f3a"})");
  EXPECT_EQ(scene.redirect->serverUrl, server.Root("/game/target_server2"));
  // The reporter has the device and build facts of the lookup.
  EXPECT_EQ(PendrixClient::DevicePlatform(), "GooglePlay");
  EXPECT_EQ(PendrixClient::DeviceId(), "device-7f3a");
  EXPECT_EQ(PendrixClient::GameMainVersion(), "1.4.2");
  EXPECT_EQ(PendrixClient::GameBuildId(), "142");
}

TEST(ServerAddressStartup, OfflineOrRedirectionOffUsesTheHostWithoutQuery) {
  struct Case {
    const char* name;
    bool offline;
    bool enableRedirection;
    const char* logLine;
  };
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
    ASSERT_TRUE(task->Finished());
    EXPECT_EQ(task->Value(), server.Root());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, c.logLine), 1);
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
    scene.alerts->Press();
    scene.Frames(12);
    EXPECT_EQ(scene.alerts->alerts.size(), 2u);
    EXPECT_FALSE(task->Finished());
  }
}

TEST(ServerAddressStartup, PatchFactsAndExtraParametersTakeExactKeysLastWins) {
  LoopbackGameServer server;
  StartupScene scene;
  scene.environment->host = server.Root();
  server.Answer(200, R"({"Result":{"Status":0,"TargetPatchId":"patch-17","TargetPatchSignature":"sig",
    "Parameters":[{"Key":"patch_url","Value":"first"},{"Key":"PATCH_URL","Value":"capitals"},
                  {"Key":"patch_url","Value":"third"},{"Key":"patch_url2","Value":"fallback"},
                  null,{"Value":"no key"},{"Key":"ota_url","Value":"ota"},{"Key":"other","Value":"x"}]}})");
  auto task = ClientService::Initialize();
  ASSERT_TRUE(scene.RunUntil([&] { return task->Finished(); }));
  EXPECT_EQ(PendrixClient::GamePatchId(), "patch-17");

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
