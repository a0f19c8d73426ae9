// The client's server-address start-up against the local game server and its
// fault switches, and against a scripted loopback server for the answers the
// game server never gives (other statuses, other key spellings, broken bodies).
#include <gtest/gtest.h>

#if defined(LNF_SERVER_WITH_CLIENT)

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "clientsdk/service/ClientService.h"
#include "clientsdk/startup/PendrixClient.h"
#include "clientsdk/startup/RedirectClient.h"
#include "clientsdk/tests/StartupTestSupport.h"
#include "foundation/base/DeploymentSettings.h"
#include "server/FaultSwitches.h"
#include "server/GameServer.h"

using Kestrix::ClientSDK::PendrixClient;
using Kestrix::ClientSDK::RedirectionResult;
using StartupTest::LogLines;
using StartupTest::LoopbackGameServer;
using StartupTest::QueryDirectly;
using StartupTest::RefusingPort;
using StartupTest::Replace;
using StartupTest::StartupScene;

namespace {

// One table of server answers drives a single loop, and each row is checked in two halves. The
// first goes through ClientService::Initialize and looks at its result, its alerts and the stored
// address; the second goes through QueryDirectly and shows what the redirect client alone made of
// the same answer. A row with an address must succeed and then answer a repeat call without asking
// again, while a row without one must raise an alert and recover after its button is pressed. The
// servers serve all the rows, but log and scene are built anew for each, so counts start from
// zero.
constexpr int32_t kNetworkAlert = 0x160002;
constexpr int32_t kVersionAlert = 0x1004;
// Expected where an answer cannot be read, names neither error nor result, redirects without a
// url, or where nobody listens. An empty or null body is different: it reports the HTTP status,
// 200.
constexpr int32_t kUnknown = 0x80001;

// The local game server, in-process on a free loopback port, over a fresh data folder.
struct LocalGameServer {
  LocalGameServer() {
    std::random_device random;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folder.
    dataDir = std::filesystem::temp_directory_path() /
              ("clientsdk-startup-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(dataDir);
    LnF::Server::ServerOptions options;
    options.dataDir = dataDir;
    options.settings = std::make_shared<const Kestrix::BaseGame::DeploymentSettings>(
        Kestrix::BaseGame::DeploymentSettings::LoadFromFile(std::filesystem::path(LNF_SOURCE_DIR) / "content" /
                                                            "settings" / "deployment.json"));
    server = std::make_unique<LnF::Server::GameServer>(std::move(options));
    server->Start();
  }
  ~LocalGameServer() {
    // The server must go before its folder does. Left to the member destructors, it would still be
    // running while remove_all deletes its files.
    server.reset();
    // The error_code overload does not throw on a failed removal, which inside a destructor would
    // end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  std::filesystem::path dataDir;
  std::unique_ptr<LnF::Server::GameServer> server;
};

// Who answers the query: the scripted loopback server, the local game server
// (with a fault switched on), or nobody.
enum class Peer { Scripted, GameServer, Refused };

// Rows are filled in by position: each gives the values up to errorCode, and only some game server
// rows go on to fault or withoutBuild.
struct StatusRow {
  const char* name;
  Peer peer;
  int httpStatus;    // scripted answer
  std::string body;  // scripted answer; "{B}" stands for another server's root, "{host}" for the host
  // "{B}", "{host}" or a URL: the address Initialize yields; empty when it must fail.
  std::string address;
  int32_t alertCode;  // when it fails
  // What the redirect client itself made of the answer.
  std::string responseStatus;
  // The number is kept even when it has no name: status 7 gives 7 here and an empty
  // responseStatus.
  int32_t statusCode;
  // Either 0, the answer's own ErrorCode (4242), the HTTP status (201, 500) or kUnknown. A dropped
  // connection is expected as 200, unlike a refused one, which gives kUnknown.
  int32_t errorCode;
  std::optional<LnF::Server::FaultKind> fault = std::nullopt;
  // Clears the build before the query, which the game server answers with error 0x80003.
  bool withoutBuild = false;
};

// Also the healthy answer that lets a failed row recover after the button.
const std::string kOk = R"({"Result":{"Status":0,"TargetServerUrl":""}})";

TEST(ServerAddressStartup, RedirectStatusTable) {
  using LnF::Server::FaultKind;
  const Peer S = Peer::Scripted;
  const Peer G = Peer::GameServer;
  // The rows pin down two rules. Only status 0 and 2 take the target; 1, 3 and 7 keep the host
  // although they name {B}. Keys match in any casing but not with underscores, and the exact
  // spelling wins: with "status" 1 and "Status" 2 in one answer, 2 counts.
  const StatusRow rows[] = {
      {"status 0 names another server", S, 200, R"({"Result":{"Status":0,"TargetServerUrl":"{B}"}})", "{B}", 0, "Ok", 0, 0},
      {"status 0 without a url keeps the host", S, 200, kOk, "{host}", 0, "Ok", 0, 0},
      {"status 0 without the url key keeps the host", S, 200, R"({"Result":{"Status":0}})", "{host}", 0, "Ok", 0, 0},
      {"status 1 keeps the host", S, 200, R"({"Result":{"Status":1,"TargetServerUrl":"{B}"}})", "{host}", 0,
       "Disabled", 1, 0},
      {"status 2 redirects", S, 200, R"({"Result":{"Status":2,"TargetServerUrl":"{B}"}})", "{B}", 0,
       "RequireRedirect", 2, 0},
      {"status 2 without a url fails", S, 200, R"({"Result":{"Status":2}})", "", kNetworkAlert, "RequireRedirect", 2,
       kUnknown},
      {"status 3 keeps the host", S, 200, R"({"Result":{"Status":3,"TargetServerUrl":"{B}"}})", "{host}", 0,
       "RedirectMissed", 3, 0},
      {"status 4 asks for an update", S, 200, R"({"Result":{"Status":4,"TargetServerUrl":"{B}"}})", "", kVersionAlert,
       "Upgrade", 4, 0},
      {"unknown status 7 keeps the host", S, 200, R"({"Result":{"Status":7,"TargetServerUrl":"{B}"}})", "{host}", 0,
       "", 7, 0},
      {"snake_case url key is not read", S, 200, R"({"result":{"status":0,"target_server_url":"{B}"}})", "{host}", 0,
       "Ok", 0, 0},
      {"status key in lower case", S, 200, R"({"Result":{"status":2,"TargetServerUrl":"{B}"}})", "{B}", 0,
       "RequireRedirect", 2, 0},
      {"keys in capitals", S, 200, R"({"RESULT":{"STATUS":2,"TARGETSERVERURL":"{B}"}})", "{B}", 0, "RequireRedirect",
       2, 0},
      {"exact key wins over another casing", S, 200, R"({"Result":{"status":1,"Status":2,"TargetServerUrl":"{B}"}})",
       "{B}", 0, "RequireRedirect", 2, 0},
      {"error code in the answer", S, 200, R"({"ErrorCode":4242,"ErrorMessage":"no route","Result":{"Status":0}})",
       "", kNetworkAlert, "", 0, 4242},
      {"HTTP 201 is no success", S, 201, kOk, "", kNetworkAlert, "", 0, 201},
      {"HTTP 200 with an empty body", S, 200, "", "", kNetworkAlert, "", 0, 200},
      {"body null", S, 200, "null", "", kNetworkAlert, "", 0, 200},
      {"body cut short", S, 200, R"({"Result":{"Status":)", "", kNetworkAlert, "", 0, kUnknown},
      {"body of another shape", S, 200, R"([1,2])", "", kNetworkAlert, "", 0, kUnknown},
      {"neither error nor result", S, 200, "{}", "", kNetworkAlert, "", 0, kUnknown},
      {"plain http off this machine is refused", S, 200,
       R"({"Result":{"Status":2,"TargetServerUrl":"http://10.20.30.40:8080"}})", "{host}", 0, "RequireRedirect", 2, 0},
      {"https target is taken", S, 200, R"({"Result":{"Status":0,"TargetServerUrl":"https://game.example.com"}})",
       "https://game.example.com", 0, "Ok", 0, 0},
      {"game server keeps the host", G, 0, "", "{host}", 0, "Ok", 0, 0},
      {"game server refuses a query without a build", G, 0, "", "", kNetworkAlert, "", 0, 0x80003, std::nullopt,
       true},
      {"game server HTTP 500", G, 0, "", "", kNetworkAlert, "", 0, 500, FaultKind::Status500},
      {"game server answer is not JSON", G, 0, "", "", kNetworkAlert, "", 0, kUnknown, FaultKind::NonJson},
      {"game server drops the connection", G, 0, "", "", kNetworkAlert, "", 0, 200, FaultKind::DropConnection},
      {"connection refused", Peer::Refused, 0, "", "", kNetworkAlert, "", 0, kUnknown},
  };

  LoopbackGameServer scripted;
  LocalGameServer local;
  RefusingPort refused;
  for (const StatusRow& row : rows) {
    // Puts the row's name into each failure below. A failed ASSERT leaves the whole test, so the
    // rows after it do not run.
    SCOPED_TRACE(row.name);
    LogLines log;
    StartupScene scene;
    const std::string host = row.peer == S   ? scripted.Root()
                             : row.peer == G ? local.server->RootUrl()
                                             : refused.Root();
    // Another root on the same scripted server. It only has to differ from the host, so that a
    // redirect can be told from staying.
    const std::string other = scripted.Root("/b");
    auto expand = [&](const std::string& text) { return Replace(Replace(text, "{B}", other), "{host}", host); };
    // Needed before each half, because a fault spoils one answer and the recovery below overwrites
    // the scripted one.
    auto arm = [&] {
      scripted.Answer(row.httpStatus, expand(row.body));
      if (row.fault) local.server->Faults().Add({*row.fault, "/target_server2"});
    };
    scene.environment->host = host;
    if (row.withoutBuild) scene.environment->build = "";
    arm();
    const std::string asked = "[RedirectClient] RedirectClient StartChecking " + scene.environment->version + ":" +
                              scene.environment->build;

    auto task = ClientService::Initialize();
    // Waiting for the task alone would not do: on failure it stays unfinished and only an alert
    // shows up.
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
      // No frame has run since the call, so it must already be finished when it returns.
      ASSERT_TRUE(again->Finished());
      EXPECT_EQ(again->Value(), expected);
      // A few frames give an unwanted second query the chance to reach the log before the counts
      // are taken.
      scene.Frames(3);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 1);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, asked), 1);
    } else {
      // The failure is not handed to the caller: the same task stays open through the alert and
      // finishes with the later success.
      EXPECT_FALSE(task->Finished());
      ASSERT_EQ(scene.alerts->alerts.size(), 1u);
      EXPECT_EQ(scene.alerts->alerts[0].code, row.alertCode);

      // Nothing happens until the button; the new attempt starts 1 s after it,
      // reading the host afresh, and its success finishes the caller's awaitable.
      scene.Frames(5);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 1);
      // A game server row can go back to its own host, since its fault is used up by now. The
      // others move to the scripted root, which for the refused row is a new address and so proves
      // that the host is read again.
      const std::string healthy = row.peer == G ? host : scripted.Root();
      scene.environment->host = healthy;
      // This is what lets the row without a build succeed on its second attempt.
      scene.environment->build = "142";
      scripted.Answer(200, kOk);
      scene.alerts->Press();
      // Nine frames must be too few for the new attempt and eleven enough, which brackets the
      // delay from both sides.
      scene.Frames(9);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 1);
      scene.Frames(2);
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "CheckRedirect Start"), 2);
      ASSERT_TRUE(scene.RunUntil([&] { return task->Finished(); }));
      EXPECT_EQ(task->Value(), healthy);
      EXPECT_EQ(scene.alerts->alerts.size(), 1u);
      // The direct query below has to meet the same refusal as the first attempt, so the build is
      // taken away again.
      if (row.withoutBuild) scene.environment->build = "";
    }

    arm();
    // Asks the row's own host, not the healthy one the recovery switched to.
    std::optional<RedirectionResult> direct = QueryDirectly(scene, host);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->ResponseStatus, row.responseStatus);
    EXPECT_EQ(direct->StatusCode, row.statusCode);
    EXPECT_EQ(direct->ErrorCode, row.errorCode);
  }
  // Each fault row arms its fault twice, once per half. One left over would mean that a query
  // never reached the game server.
  EXPECT_EQ(local.server->Faults().Pending(), 0u);
}


}  // namespace

#endif
