/*
 * Checks how logged exceptions and directly reported errors turn into upload requests. An entry is
 * keyed by the MD5 of its source, message and stack trace; the first with a given key is posted as
 * JSON below the root URL, while a repeat only raises that key's counter. The fixture tests share
 * one pattern: set the static facts, call Init, log or report, run frames, then read the fake
 * client's requests and the counters. Where facts or switches are set relative to Init and the
 * frames is part of the case under test. The last test runs start-up against a loopback server to
 * follow a redirect.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "StartupTestSupport.h"
#include "clientsdk/startup/EngineRemoteReporter.h"
#include "clientsdk/startup/PendrixClient.h"
#include "engine/core/Object.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/routine/MainThread.h"

using Kestrix::ClientSDK::PendrixClient;
using StartupTest::LogLines;
using StartupTest::LoopbackGameServer;
using StartupTest::StartupScene;

namespace {

// The signature the reporter keys its table by, computed by OpenSSL.
std::string Md5Of(const std::string& text) {
  // The buffer has room for OpenSSL's largest digest; MD5 fills 16 bytes of it, and length tells
  // the loop where to stop.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  // Two hex digits and the terminating zero that snprintf writes.
  char two[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// Joins a scene to a fake HTTP client that answers every request with 200 as it is sent. A test
// that needs open requests or a failure removes the responder first.
class ExceptionTrapTest : public ::testing::Test {
 protected:
  ExceptionTrapTest() : scene(fake) {
    // Notes the calling thread of each send, so that a test can compare the number of main-thread
    // sends with the number of all sends.
    fake->SetResponder([this](const engine::net::HttpRequestInfo&) -> std::optional<engine::net::HttpResult> {
      sentOnMainThread.push_back(engine::MainThread::IsMainThread());
      return engine::net::FakeHttpClient::Answer(200, "ok");
    });
    // Has to be on before Init, which otherwise leaves the exception hook out, as
    // SwitchedOffReportsNothing shows.
    scene.pendrix->catchExceptionOnAndroid = true;
  }
  // The facts known before a login. Profile, session and patch ids are left out, so they appear as
  // empty strings in the body unless a test sets them.
  void Facts() {
    PendrixClient::SetRootUrl("http://127.0.0.1:7001");
    PendrixClient::SetDevicePlatform("GooglePlay");
    PendrixClient::SetDeviceId("device-7f3a");
    PendrixClient::SetGameMainVersion("1.4.2");
    PendrixClient::SetGameBuildId("142");
  }
  size_t Sent() const { return fake->sent().size(); }

  // The order of these members matters: scene is built from fake, and being last it is destroyed
  // first, while the vector that the responder writes to still exists.
  std::shared_ptr<engine::net::FakeHttpClient> fake = std::make_shared<engine::net::FakeHttpClient>();
  std::vector<bool> sentOnMainThread;
  StartupScene scene;
};

// Five calls give three traps: the repeated log entry is only counted, the plain error line is
// ignored, and the same text from another source gets a key of its own.
TEST_F(ExceptionTrapTest, OneTrapPerDistinctExceptionAndSource) {
  Facts();
  PendrixClient::Init();
  ASSERT_TRUE(scene.pendrix->isExceptionHandlingSetup);
  engine::Log::Exception("NullReferenceException: boom", "at Story.Step()");
  engine::Log::Exception("NullReferenceException: boom", "at Story.Step()");
  engine::Log::Error("an error line is not an exception");
  scene.pendrix->ReportException("RemoteService", "NullReferenceException: boom", "at Story.Step()");
  scene.pendrix->ReportIapTessaroError("receipt refused");
  scene.Frames(2);

  ASSERT_EQ(Sent(), 3u);
  const auto& first = fake->sent()[0].request;
  EXPECT_EQ(first.method, engine::net::HttpMethod::Post);
  EXPECT_EQ(first.url, "http://127.0.0.1:7001/pendrix/v1");
  EXPECT_EQ(first.contentType, "application/json");
  EXPECT_EQ(first.timeoutSeconds, 180);
  // Compared as a whole, so field order and the empty facts count too. The last piece needs the j
  // delimiter because the stack trace ends in a parenthesis and a quote, which would close a plain
  // raw string early.
  EXPECT_EQ(first.body,
            R"({"type":"exception","data":{"devicePlatform":"GooglePlay","deviceId":"device-7f3a",)"
            R"("gameMainVersion":"1.4.2","gameBuildId":"142","gamePatchId":"","profileId":"","sessionId":"",)"
            R"("exceptionSource":"Client","exceptionMessage":"NullReferenceException: boom",)"
            R"j("exceptionStackTrace":"at Story.Step()"}})j");
  EXPECT_NE(fake->sent()[1].request.body.find(R"("exceptionSource":"RemoteService")"), std::string::npos);
  EXPECT_NE(fake->sent()[2].request.body.find(
                R"("exceptionSource":"IapTessaro","exceptionMessage":"receipt refused","exceptionStackTrace":"")"),
            std::string::npos);

  const auto counters = scene.pendrix->ExceptionCounters();
  EXPECT_EQ(counters.size(), 3u);
  // The key text is source, message and stack trace joined without a separator, hence "boomat".
  // The count of 2 includes the entry that was sent.
  EXPECT_EQ(counters.at(Md5Of("ClientNullReferenceException: boomat Story.Step()")), 2);
  EXPECT_EQ(counters.at(Md5Of("RemoteServiceNullReferenceException: boomat Story.Step()")), 1);
  EXPECT_EQ(counters.at(Md5Of("IapTessaroreceipt refused")), 1);
}

TEST_F(ExceptionTrapTest, TrapTextsSurviveEscapingAndLoginFactsAreSent) {
  Facts();
  PendrixClient::SetProfileId("3f2c-profile");
  PendrixClient::SetSessionId("sess-9");
  PendrixClient::SetGamePatchId("patch-17");
  PendrixClient::Init();
  // Holds what JSON must escape: quotes, a backslash, a newline, a tab and the control character
  // 1, then a two-byte UTF-8 letter that must come through unchanged. The space after \x01 also
  // ends that escape.
  const std::string message = "bad \"quote\"\\ back\nline\ttab \x01 \xc3\xa9";
  const std::string stack = "at A()\r\nat B()";
  engine::Log::Exception(message, stack);
  scene.Frames(2);
  ASSERT_EQ(Sent(), 1u);

  // Parsed instead of compared as text, since JSON allows more than one spelling for the same
  // escaped character.
  rapidjson::Document document;
  document.Parse(fake->last().request.body.c_str());
  ASSERT_FALSE(document.HasParseError());
  const auto& data = document["data"];
  EXPECT_STREQ(document["type"].GetString(), "exception");
  EXPECT_EQ(data["exceptionMessage"].GetString(), message);
  EXPECT_EQ(data["exceptionStackTrace"].GetString(), stack);
  EXPECT_STREQ(data["profileId"].GetString(), "3f2c-profile");
  EXPECT_STREQ(data["sessionId"].GetString(), "sess-9");
  EXPECT_STREQ(data["gamePatchId"].GetString(), "patch-17");
}

// The echo is written at Error level, and error lines are not trapped. If the echo were logged as
// an exception, each report would raise another one.
TEST_F(ExceptionTrapTest, DebugOutputEchoesTheEntryAsErrorsWithoutLooping) {
  Facts();
  PendrixClient::Init();
  scene.pendrix->SetEnableExceptionEngineDebugOutput(true);
  LogLines log;
  engine::Log::Exception("boom", "at A()");
  scene.Frames(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Unexpected Exception Found!: boom"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Unexpected Exception StackTrace:"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "at A()"), 1);
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(ExceptionTrapTest, UploadOutcomeIsLoggedAndNeverRetried) {
  Facts();
  PendrixClient::Init();
  // Without a responder both requests stay open, so the test can choose a different end for each.
  fake->SetResponder(nullptr);
  LogLines log;
  engine::Log::Exception("first", "");
  engine::Log::Exception("second", "");
  scene.Frames(1);
  ASSERT_EQ(Sent(), 2u);
  fake->FailConnection(fake->sent()[0].id, "Couldn't connect to server");
  // A 500 is still an answer: it is logged at Info with its body, while only the lost connection
  // above counts as a network error.
  fake->RespondStatus(fake->sent()[1].id, 500, "server trouble");
  scene.Frames(3);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Network Error While SendNetTrapRequst: Couldn't connect to server"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Received SendNetTrapRequst 500 - server trouble"), 1);
  EXPECT_EQ(Sent(), 2u);
}

// Each thread logs 300 entries over 50 texts, so it meets each text 6 times, and 8 threads make 48
// per text. This even split needs kPerThread to stay a multiple of kDistinct.
TEST_F(ExceptionTrapTest, ManyThreadsAreCountedOnceAndSentFromTheMainThread) {
  Facts();
  PendrixClient::Init();
  constexpr int kThreads = 8;
  constexpr int kPerThread = 300;
  constexpr int kDistinct = 50;
  // Raised by each worker after its last entry; it lets the main loop run frames without blocking
  // in join.
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &finished] {
      for (int i = 0; i < kPerThread; ++i)
        engine::Log::Exception("failure " + std::to_string((t * 7 + i) % kDistinct), "at Worker()");
      ++finished;
    });
  }
  // The main thread keeps draining while the workers log.
  while (finished.load() < kThreads) scene.Frame();
  for (auto& thread : threads) thread.join();
  // Entries logged after the loop's last frame still need frames of their own to go out.
  scene.Frames(2);

  EXPECT_EQ(Sent(), static_cast<size_t>(kDistinct));
  // Together with the check above this proves that no send left from another thread: 50 sends, and
  // all 50 on the main one.
  EXPECT_EQ(std::count(sentOnMainThread.begin(), sentOnMainThread.end(), true), kDistinct);
  const auto counters = scene.pendrix->ExceptionCounters();
  ASSERT_EQ(counters.size(), static_cast<size_t>(kDistinct));
  int total = 0;
  for (const auto& [signature, count] : counters) total += count;
  EXPECT_EQ(total, kThreads * kPerThread);
  EXPECT_EQ(counters.at(Md5Of("Clientfailure 0at Worker()")), kThreads * kPerThread / kDistinct);
}

// Relies on the static facts being unset at the start. The platform is missing as well here, yet
// the trap waits instead of being dropped, so the root URL is looked at first.
TEST_F(ExceptionTrapTest, TrapRaisedBeforeTheRootUrlWaitsForIt) {
  PendrixClient::Init();
  LogLines log;
  engine::Log::Exception("early", "at Boot()");
  scene.Frames(3);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(scene.pendrix->WaitingTrapCount(), 1u);

  Facts();
  scene.Frames(1);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(fake->last().request.url, "http://127.0.0.1:7001/pendrix/v1");
  // The device id was set after the exception was logged, so the body takes its facts when it is
  // sent and not when the trap is raised.
  EXPECT_NE(fake->last().request.body.find(R"("deviceId":"device-7f3a")"), std::string::npos);

  // Counted, so the same exception later is not sent again.
  engine::Log::Exception("early", "at Boot()");
  scene.Frames(2);
  EXPECT_EQ(Sent(), 1u);
  EXPECT_EQ(scene.pendrix->ExceptionCounters().at(Md5Of("Clientearlyat Boot()")), 2);
  EXPECT_EQ(scene.pendrix->WaitingTrapCount(), 0u);
}

// Unlike a missing root URL, a missing platform loses the trap for good: its key is already in the
// table, so the second entry raises the counter to 2 and sends nothing, even with all facts set.
TEST_F(ExceptionTrapTest, TrapWithoutDevicePlatformIsDroppedAndStaysCounted) {
  PendrixClient::SetRootUrl("http://127.0.0.1:7001");
  PendrixClient::Init();
  LogLines log;
  engine::Log::Exception("no platform", "");
  scene.Frames(2);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error While SendNetTrapRequst: devicePlatform is not set"), 1);
  Facts();
  engine::Log::Exception("no platform", "");
  scene.Frames(2);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(scene.pendrix->ExceptionCounters().at(Md5Of("Clientno platform")), 2);
}

TEST_F(ExceptionTrapTest, SwitchedOffReportsNothing) {
  Facts();
  // Switches off the direct reports too, not just the log hook: nothing is sent and nothing is
  // counted.
  scene.pendrix->catchExceptionOnAndroid = false;
  PendrixClient::Init();
  EXPECT_FALSE(scene.pendrix->isExceptionHandlingSetup);
  engine::Log::Exception("boom", "at A()");
  scene.pendrix->ReportException("RemoteService", "boom", "at A()");
  scene.pendrix->ReportIapTessaroError("receipt refused");
  scene.Frames(2);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_TRUE(scene.pendrix->ExceptionCounters().empty());
}

TEST_F(ExceptionTrapTest, RemovedHookTrapsNoMore) {
  Facts();
  PendrixClient::Init();
  scene.pendrix->RemoveExceptionHandling();
  EXPECT_FALSE(scene.pendrix->isExceptionHandlingSetup);
  engine::Log::Exception("boom", "at A()");
  scene.Frames(2);
  EXPECT_EQ(Sent(), 0u);
}

TEST_F(ExceptionTrapTest, TableIsBounded) {
  Facts();
  PendrixClient::Init();
  LogLines log;
  // Ten keys more than the table takes. Those ten are neither stored nor sent, and together they
  // log the full-table line once.
  const size_t over = PendrixClient::MaxExceptionSignatures + 10;
  for (size_t i = 0; i < over; ++i) scene.pendrix->ReportException("RemoteService", "failure " + std::to_string(i), "");
  // A key already in the table is still counted when the table is full, so its counter reaches 2.
  scene.pendrix->ReportException("RemoteService", "failure 0", "");
  scene.Frames(2);
  EXPECT_EQ(Sent(), PendrixClient::MaxExceptionSignatures);
  const auto counters = scene.pendrix->ExceptionCounters();
  EXPECT_EQ(counters.size(), PendrixClient::MaxExceptionSignatures);
  EXPECT_EQ(counters.at(Md5Of("RemoteServicefailure 0")), 2);
  EXPECT_EQ(log.CountContaining("exception table is full"), 1);
}

TEST_F(ExceptionTrapTest, RemoteServiceExceptionsReachTheReporterFoundAtConstruction) {
  Facts();
  // Made while the scene's client exists, because it looks the client up in its constructor.
  Kestrix::ClientSDK::EngineRemoteReporter reporter;
  reporter.ReportRemoteServiceException("login answer broke", "at OnLogin()");
  scene.Frames(2);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_NE(fake->last().request.body.find(
                R"("exceptionSource":"RemoteService","exceptionMessage":"login answer broke")"),
            std::string::npos);

  // Once the reporter is gone, reports go nowhere.
  engine::Object::Destroy(scene.pendrix->gameObject());
  scene.Frames(1);
  reporter.ReportRemoteServiceException("later", "");
  scene.Frames(2);
  EXPECT_EQ(Sent(), 1u);
}

// The reverse order of the test above: here the client is gone before the reporter looks for it.
TEST(ExceptionTrapStartup, ReporterWithoutAnInstanceDoesNothing) {
  auto fake = std::make_shared<engine::net::FakeHttpClient>();
  StartupScene scene(fake);
  engine::Object::Destroy(scene.pendrix->gameObject());
  scene.Frames(1);
  Kestrix::ClientSDK::EngineRemoteReporter reporter;
  reporter.ReportRemoteServiceException("boom", "");
  scene.Frames(2);
  EXPECT_TRUE(fake->sent().empty());
}

TEST(ExceptionTrapStartup, TrapsGoToTheRedirectedServer) {
  LoopbackGameServer server;
  StartupScene scene;
  scene.pendrix->catchExceptionOnAndroid = true;
  scene.environment->host = server.Root();
  // The answer must be in place before Initialize asks for it. It names the same server under /b,
  // so the path alone tells whether the redirect was followed.
  server.Answer(200, R"({"Result":{"Status":0,"TargetServerUrl":")" + server.Root("/b") + R"("}})");
  auto task = ClientService::Initialize();
  ASSERT_TRUE(scene.RunUntil([&] { return task->Finished(); }));
  ASSERT_TRUE(scene.pendrix->isExceptionHandlingSetup);

  engine::Log::Exception("after start-up", "at Title()");
  ASSERT_TRUE(scene.RunUntil([&] { return server.PostsTo("/b/pendrix/v1") == 1; }));
  EXPECT_EQ(server.PostsTo("/pendrix/v1"), 0u);
  const auto posts = server.Posts();
  // No facts are set by hand in this test; platform and device id come from the start-up itself.
  EXPECT_NE(posts.back().body.find(R"("devicePlatform":"GooglePlay","deviceId":"device-7f3a")"), std::string::npos);
}

}  // namespace
