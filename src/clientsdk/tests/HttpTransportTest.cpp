/*
 * Tests the path of a request from the game's HttpRequest through the HttpClient component to the
 * engine's HTTP client and back, and the adapter that offers this path as a remote action
 * transport. Most tests start a request in an HttpTestEngine, answer it on the fake client, run
 * frames and then check the completions and log lines. Both completions of a request are counted,
 * so a lost or doubled call shows up. Smaller tests cover the file digest, the log prefix and the
 * redaction of logged bodies. The engine's log is global, so a test that changes its output puts
 * it back.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HttpTestEngine.h"
#include "clientsdk/transport/EngineRemoteActionHttp.h"
#include "engine/tests/HttpTestServer.h"
#include "clientsdk/transport/HttpClient.h"
#include "clientsdk/transport/HttpLogText.h"
#include "clientsdk/transport/HttpRequest.h"
#include "clientsdk/startup/LogHelper.h"
#include "clientsdk/transport/MD5Encryption.h"

using namespace Kestrix::ClientSDK;
using Kestrix::BaseGame::Nullable;
using engine::LogLevel;
using engine::net::FakeHttpClient;
using engine::net::HttpHeaders;
using engine::net::HttpResult;
using SdkTest::EngineLogCapture;
using SdkTest::HttpTestEngine;

namespace {

using engine::net::test::GzipWithZlib;

// What one request's completions received.
struct Completed {
  // Counted instead of flagged, so that a completion that runs twice fails the test.
  int textCalls = 0;
  int binaryCalls = 0;
  HttpRequestErrorCode textCode = HttpRequestErrorCode::NoError;
  Nullable<std::string> message;
  Nullable<std::string> text;
  Nullable<std::vector<uint8_t>> data;
  // The thread that ran the text completion.
  std::thread::id thread;
};

// Hooks both completions to c, which is held by reference and so must outlive the last completion
// that can run. The binary completion's code and message are not kept.
std::shared_ptr<HttpRequest> Watched(std::shared_ptr<HttpRequest> request, Completed& c) {
  request->SetOnTextRequestCompleted([&c](HttpRequestErrorCode code, const Nullable<std::string>& message,
                                          const Nullable<std::string>& text) {
    ++c.textCalls;
    c.textCode = code;
    c.message = message;
    c.text = text;
    c.thread = std::this_thread::get_id();
  });
  request->SetOnBinaryRequestCompleted(
      [&c](HttpRequestErrorCode, const Nullable<std::string>&, const Nullable<std::vector<uint8_t>>& data) {
        ++c.binaryCalls;
        c.data = data;
      });
  return request;
}

// The fixed address appears again inside the expected log lines, so both must change together.
std::shared_ptr<HttpRequest> Post(const std::string& body = "{}") {
  return std::make_shared<HttpRequest>("https://game.test/login2", HttpRequest::MethodType::POST, body);
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(HttpRequestTest, UrlCarriesQueryFieldsOnlyForGet) {
  HttpRequest get("https://h/q", HttpRequest::MethodType::GET, std::string("ignored"));
  // Without fields there is not even a trailing question mark.
  EXPECT_EQ(get.Url(), "https://h/q");
  get.AddField("a", std::string("1"));
  // A field without a value becomes its bare name, with no equals sign.
  get.AddField("b", std::nullopt);
  EXPECT_EQ(get.Url(), "https://h/q?a=1&b");
  get.AddField("a", std::string("2"));
  EXPECT_EQ(get.GetFieldString(), "?a=2&b") << "a field keeps its place when replaced";
  // A GET drops the body it was given, and a POST, further down, leaves its fields out of the
  // address.
  EXPECT_EQ(get.RawData(), "");
  EXPECT_EQ(get.RelativeUrl(), "https://h/q");

  HttpRequest post("https://h/q", HttpRequest::MethodType::POST, std::string("{}"));
  post.AddField("a", std::string("1"));
  EXPECT_EQ(post.Url(), "https://h/q");
  EXPECT_EQ(post.RawData(), "{}");
}

TEST(HttpRequestTest, DownloadProgress) {
  struct Case {
    int total;
    int received;
    bool completed;
    float progress;
  };
  // Total bytes of -1 or 0 give no usable ratio, so progress stays 0 until completion; 50 of 200
  // gives 0.25. Once completed it is 1 whatever the byte counts say.
  const Case cases[] = {{-1, 500, false, 0.0f}, {0, 0, false, 0.0f}, {200, 50, false, 0.25f},
                        {-1, 500, true, 1.0f},  {200, 50, true, 1.0f}};
  for (const Case& c : cases) {
    HttpRequest r("u", HttpRequest::MethodType::GET, std::nullopt);
    r.totalBytes = c.total;
    r.downloadBytes = c.received;
    r.isCompleted = c.completed;
    EXPECT_FLOAT_EQ(r.GetDownloadProgress(), c.progress) << c.total << "/" << c.received;
  }
}

TEST(HttpClientTest, OutcomesOfAnswers) {
  const std::string text = "{\"error_code\":0,\"data\":{\"responses\":[]}}";
  const std::string zipped = GzipWithZlib(text);
  // Half of a valid gzip stream: it starts like gzip but cannot be unpacked to the end.
  std::string brokenZip = zipped.substr(0, zipped.size() / 2);
  struct Case {
    const char* name;
    HttpResult answer;
    HttpRequestErrorCode code;
    Nullable<std::string> message;
    Nullable<std::string> text;
    Nullable<std::vector<uint8_t>> data;
  };
  HttpResult refused;
  refused.isNetworkError = true;
  refused.error = "Couldn't connect to server";
  // Only 200 is a success, so even 204 is a status error; the double space in its message is where
  // the empty error text stands. The binary completion gets the bytes as received: still zipped
  // for gzip, still Latin-1 for "caf\xE9", and even the broken stream. The row with a lower-case
  // header name and the value GZIP is not unpacked, so its text is the zipped bytes.
  const Case cases[] = {
      {"200", FakeHttpClient::Answer(200, text), HttpRequestErrorCode::NoError, std::nullopt, text, Bytes(text)},
      {"204", FakeHttpClient::Answer(204, ""), HttpRequestErrorCode::StatusError,
       std::string("Http Error: Status code is not 200(ok),  responseCode[204]"), std::nullopt, std::nullopt},
      {"500", FakeHttpClient::Answer(500, "down"), HttpRequestErrorCode::StatusError,
       std::string("Http Error: Status code is not 200(ok), HTTP/1.1 500 responseCode[500]"), std::nullopt,
       std::nullopt},
      {"refused", refused, HttpRequestErrorCode::ConnectionFailed,
       std::string("Http Error: Failed to connect, Couldn't connect to server responseCode[0]"), std::nullopt,
       std::nullopt},
      {"gzip", FakeHttpClient::Answer(200, zipped, {{"Content-Encoding", "gzip"}}), HttpRequestErrorCode::NoError,
       std::nullopt, text, Bytes(zipped)},
      {"GZIP", FakeHttpClient::Answer(200, zipped, {{"content-encoding", "GZIP"}}), HttpRequestErrorCode::NoError,
       std::nullopt, zipped, Bytes(zipped)},
      {"broken gzip", FakeHttpClient::Answer(200, brokenZip, {{"Content-Encoding", "gzip"}}),
       HttpRequestErrorCode::ReponseCorrupt, std::string("Http Error:failed to read response"), std::nullopt,
       Bytes(brokenZip)},
      {"latin-1", FakeHttpClient::Answer(200, "caf\xE9", {{"Content-Type", "text/plain; charset=ISO-8859-1"}}),
       HttpRequestErrorCode::NoError, std::nullopt, std::string("caf\xC3\xA9"), Bytes("caf\xE9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine and capture for each case, so that the counts of requests and log lines start
    // from zero.
    HttpTestEngine e;
    EngineLogCapture log;
    int successes = 0;
    e.client->OnRequestSuccess = [&] { ++successes; };
    Completed done;
    e.client->StartRequest(Watched(Post(), done));
    ASSERT_EQ(e.fake->sent().size(), 1u);
    // The completions run in the frames that follow, when the fake is polled.
    e.fake->Respond(e.fake->last().id, c.answer);
    e.Frames(3);
    EXPECT_EQ(done.textCalls, 1);
    EXPECT_EQ(done.binaryCalls, 1);
    EXPECT_EQ(done.textCode, c.code);
    EXPECT_EQ(done.message, c.message);
    EXPECT_EQ(done.text, c.text);
    EXPECT_EQ(done.data, c.data);
    // The expected count comes from IsSuccess on the raw answer and not from the case's error
    // code.
    EXPECT_EQ(successes, HttpClient::IsSuccess(c.answer) ? 1 : 0);
    if (c.code == HttpRequestErrorCode::ReponseCorrupt) {
      EXPECT_TRUE(log.Mentions("[HttpClient] Failed to read response as Text from url[https://game.test/login2]:"));
      EXPECT_TRUE(log.Mentions("isGzipEncoding[True]"));
    }
    if (c.code == HttpRequestErrorCode::StatusError || c.code == HttpRequestErrorCode::ConnectionFailed) {
      // Built from the answer's own fields: a 500 reads isError[False] because the exchange itself
      // worked, a refused connection reads isError[True].
      std::string line = "[HttpClient] url[https://game.test/login2], isError[" +
                         std::string(c.answer.isNetworkError ? "True" : "False") + "], error[" + c.answer.error +
                         "], responseCode[" + std::to_string(c.answer.responseCode) + "].";
      EXPECT_EQ(log.Count(LogLevel::Error, line), 1);
    }
  }
}

TEST(HttpClientTest, WhatGoesOutIsTheRequestAsSetWhenStarted) {
  HttpTestEngine e;
  auto post = Post("{\"session_id\":\"s-123\"}");
  post->SetAcceptGzipEncoding(true);
  // The value that must go out; the change to 1 after StartRequest must have no effect.
  post->SetTimeout(45);
  post->SetCustomHttpHeaders(HttpRequest::HeaderMap{{"s-sid", ""}, {"s-chn", "OrderPlayer"}, {"s-sig", "ab"}});
  EngineLogCapture log;
  e.client->StartRequest(post);
  post->SetTimeout(1);  // read at the start, not later

  auto get = std::make_shared<HttpRequest>("https://game.test/q", HttpRequest::MethodType::GET, std::nullopt);
  get->AddField("build", std::string("7"));
  e.client->StartRequest(get);

  ASSERT_EQ(e.fake->sent().size(), 2u);
  const auto& p = e.fake->sent()[0].request;
  EXPECT_EQ(p.method, engine::net::HttpMethod::Post);
  EXPECT_EQ(p.url, "https://game.test/login2");
  EXPECT_EQ(p.body, "{\"session_id\":\"s-123\"}");
  EXPECT_EQ(p.contentType, "application/json");
  EXPECT_EQ(p.timeoutSeconds, 45);
  // The gzip header comes first, then the custom ones in the order given. A header with an empty
  // value is sent too.
  EXPECT_EQ(p.headers, (HttpHeaders{{"Accept-Encoding", "gzip"}, {"s-sid", ""}, {"s-chn", "OrderPlayer"}, {"s-sig", "ab"}}));
  const auto& g = e.fake->sent()[1].request;
  EXPECT_EQ(g.method, engine::net::HttpMethod::Get);
  EXPECT_EQ(g.url, "https://game.test/q?build=7");
  EXPECT_EQ(g.body, "");
  EXPECT_TRUE(g.headers.empty());
  // No time-out was set on the GET, and 0 is what reaches the engine client.
  EXPECT_EQ(g.timeoutSeconds, 0);

  EXPECT_EQ(log.Count(LogLevel::Info, "[HttpClient]Request url[https://game.test/login2]."), 1);
  EXPECT_EQ(log.Count(LogLevel::Debug, "[HttpClient]Request Post Data[{\"session_id\":\"<redacted>\"}]."), 1);
  EXPECT_FALSE(log.Mentions("s-123")) << "a session id never reaches the log";
}

// The request and response bodies are redacted into debug lines only when a debug
// line is heard: by the output (a sink here, no listener) or not at all (output off,
// a listener from Info up, as in the game).
TEST(HttpClientTest, DebugLinesAreRedactedWhenHeardAndSkippedOtherwise) {
  const std::string body = "{\"session_id\":\"s-123\"}";
  const std::string redacted = "{\"session_id\":\"<redacted>\"}";
  const std::string requestLine = "[HttpClient]Request Post Data[" + redacted + "].";
  const std::string responseLine =
      "[HttpClient]Response url[https://game.test/login2], isGzipEncoding[False], response[" + redacted + "].";
  struct Case {
    const char* name;
    bool outputOn;
  };
  for (const Case c : {Case{"output on", true}, Case{"output off", false}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<LogLevel, std::string>> written;
    // Output and its on/off switch are global and the sink refers to a local vector, so both are
    // put back at the end of each pass.
    engine::Log::SetOutput([&](LogLevel level, std::string_view message) { written.push_back({level, std::string(message)}); });
    engine::Log::SetEnabled(c.outputOn);
    {
      // The inner block ends the engine and the listener before the log settings are restored.
      HttpTestEngine e;
      std::unique_ptr<EngineLogCapture> infoUp;
      // Only made when the output is off, and only from Info up: a listener for debug lines would
      // make them heard and spoil the case.
      if (!c.outputOn) infoUp = std::make_unique<EngineLogCapture>(LogLevel::Info);
      // Checks the setup itself; if debug lines were heard in the wrong case, the checks below
      // would prove nothing.
      EXPECT_EQ(engine::Log::IsHeard(LogLevel::Debug), c.outputOn);
      Completed done;
      e.client->StartRequest(Watched(Post(body), done));
      ASSERT_EQ(e.fake->sent().size(), 1u);
      e.fake->Respond(e.fake->last().id, FakeHttpClient::Answer(200, body));
      e.Frames(3);
      // Redaction is for the log only, the caller gets the body unchanged.
      EXPECT_EQ(done.text, body);
      if (c.outputOn) {
        std::vector<std::string> debug;
        for (const auto& [level, line] : written) {
          if (level == LogLevel::Debug) debug.push_back(line);
        }
        EXPECT_EQ(debug, (std::vector<std::string>{requestLine, responseLine}));
      } else {
        // Switching the output off silences the sink but not the listeners, so the Info line still
        // arrives at infoUp.
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(infoUp->Count(LogLevel::Info, "[HttpClient]Request url[https://game.test/login2]."), 1);
      }
    }
    engine::Log::SetEnabled(true);
    engine::Log::SetOutput(nullptr);
  }
}

TEST(HttpClientTest, TheMonitorAbortsAtItsTimeOutAndOnlyWithOne) {
  HttpTestEngine e;
  EngineLogCapture log;
  Completed watched, unwatched;
  auto monitored = Watched(Post(), watched);
  monitored->SetNetworkMonitorAbortTimeOut(3);
  e.client->StartRequest(monitored);
  auto plain = Watched(Post(), unwatched);
  // Zero turns the monitor off for this request.
  plain->SetNetworkMonitorAbortTimeOut(0);
  e.client->StartRequest(plain);

  e.Frames(25);  // 2.5 s
  EXPECT_EQ(watched.textCalls, 0);
  // Now 35 frames or 3.5 s, past the limit of 3 s that the first 25 frames had not reached.
  e.Frames(10);
  EXPECT_EQ(watched.textCalls, 1);
  EXPECT_EQ(watched.binaryCalls, 1);
  // An abort has no code of its own: it is reported as a failed connection with response code 0.
  EXPECT_EQ(watched.textCode, HttpRequestErrorCode::ConnectionFailed);
  EXPECT_EQ(watched.message, std::string("Http Error: Failed to connect, Request aborted responseCode[0]"));
  EXPECT_EQ(log.Count(LogLevel::Error, "web request cost too much time: 3, expect abortTimeOut: 3"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "web request has been abort due to time out"), 1);

  // One jump of ten minutes, far past the other request's limit, to show that no default limit
  // applies when the monitor is off.
  e.clock->Advance(600);
  e.Frames(20);
  EXPECT_EQ(unwatched.textCalls, 0) << "no monitor: only the request's own time-out bounds it";
  e.fake->RespondStatus(e.fake->sent()[1].id, 200, "late");
  e.Frames(2);
  EXPECT_EQ(unwatched.textCalls, 1);
  EXPECT_EQ(unwatched.text, std::string("late"));
  // The aborted request got its completion earlier and must not get a second one.
  EXPECT_EQ(watched.textCalls, 1);
}

TEST(HttpClientTest, SlowTransferWarnsOncePerRequest) {
  HttpTestEngine e;
  EngineLogCapture log;
  std::vector<int> warnings;
  auto config = std::make_shared<SlowSpeedDetectorParams>();
  // Eight seconds without a byte hold this span four times over, yet one warning is expected.
  config->WarnContinueSeconds = 2;
  config->WarnSpeed = 512.5f;
  config->SlowSpeedCallBack = [&](int seconds) { warnings.push_back(seconds); };
  Completed done;
  auto request = Watched(Post(), done);
  // Far above the 8 s of the test, so that the monitor's abort does not end the request before the
  // warning is checked.
  request->SetNetworkMonitorAbortTimeOut(120);
  request->SetSlowSpeedDetectorConfig(config);
  e.client->StartRequest(request);
  e.Frames(80);  // nothing moves for 8 s
  EXPECT_EQ(warnings, std::vector<int>{2});
  EXPECT_EQ(log.Count(LogLevel::Warning, "detected slow speed less than (bytes/s): [512.5], keep in: [2] seconds"), 1);
  e.fake->RespondStatus(e.fake->last().id, 200, "ok");
  e.Frames(2);
  EXPECT_EQ(done.textCalls, 1);
}

TEST(HttpClientTest, AnAbandonedRequestStopsTheEngineRequestAndCallsNothing) {
  HttpTestEngine e;
  Completed done;
  auto request = Watched(Post(), done);
  request->SetNetworkMonitorAbortTimeOut(120);
  e.client->StartRequest(request);
  e.Frames(2);
  EXPECT_EQ(e.fake->PendingCount(), 1u);
  // Destroying the object takes the component with it, and the request in flight must be aborted
  // without running either completion.
  engine::Object::Destroy(e.client->gameObject());
  e.Frames(3);
  EXPECT_EQ(e.fake->PendingCount(), 0u) << "the engine request was aborted";
  EXPECT_EQ(done.textCalls, 0);
  EXPECT_EQ(done.binaryCalls, 0);
}

// The engine client keeps an aborted request's callbacks until its next poll;
// nothing of the exchange may keep the engine client alive in turn.
TEST(HttpClientTest, AnAbortedRequestNeverPolledAgainFreesEverything) {
  struct Case {
    const char* name;
    int monitorAbortSeconds;  // 0: no monitor, the client's destruction aborts
  };
  for (const Case& c : {Case{"aborted by the monitor", 1}, Case{"aborted by the client's destruction", 0}}) {
    SCOPED_TRACE(c.name);
    // Nothing polls this engine client: no completion ever runs.
    auto runtime = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(0.1));
    auto fake = std::make_shared<FakeHttpClient>();
    std::weak_ptr<FakeHttpClient> transport = fake;
    // The move leaves the component as the only owner, so the weak pointer expires only if nothing
    // in the exchange holds the client.
    auto* client = engine::GameObject::Create("HttpClient")->AddComponent<HttpClient>(std::move(fake));
    Completed done;
    auto request = Watched(Post(), done);
    request->SetNetworkMonitorAbortTimeOut(c.monitorAbortSeconds);
    std::weak_ptr<HttpRequest> started = request;
    // Moved for the same reason: the test keeps just a weak pointer to the request.
    client->StartRequest(std::move(request));
    // Three seconds: enough for the 1 s monitor to abort in the first case, while in the second
    // the request is still open when its client is destroyed.
    for (int i = 0; i < 30; ++i) runtime->Tick();
    engine::Object::Destroy(client->gameObject());
    for (int i = 0; i < 3; ++i) runtime->Tick();
    EXPECT_TRUE(transport.expired()) << "the engine client outlived its only owner";
    EXPECT_TRUE(started.expired()) << "the request outlived its exchange";
    EXPECT_EQ(done.textCalls, 0);
  }
}

TEST(HttpClientTest, ARequestStartedOnAnotherThreadRunsOnTheMainThread) {
  HttpTestEngine e;
  e.Frames(1);
  EngineLogCapture log;
  Completed done;
  auto request = Watched(Post(), done);
  // Joined at once, so the request has been handed over before the next frame and the references
  // in the lambda stay valid.
  std::thread([&] { e.client->StartRequest(request); }).join();
  EXPECT_EQ(log.Count(LogLevel::Warning, "[HttpClient]Request in another thread"), 1);
  e.Frames(2);
  ASSERT_EQ(e.fake->sent().size(), 1u);
  e.fake->RespondStatus(e.fake->last().id, 200, "ok");
  e.Frames(2);
  EXPECT_EQ(done.textCalls, 1);
  // Although started elsewhere, the request completes on the thread that runs the frames.
  EXPECT_EQ(done.thread, std::this_thread::get_id());
}

TEST(HttpClientTest, AnInactiveClientFailsTheRequestAtOnce) {
  HttpTestEngine e;
  // An inactive object cannot run the request, so the caller must get a failure instead of waiting
  // forever; nothing reaches the engine client.
  e.client->gameObject()->SetActive(false);
  Completed done;
  e.client->StartRequest(Watched(Post(), done));
  e.Frames(2);
  EXPECT_EQ(done.textCalls, 1);
  EXPECT_EQ(done.binaryCalls, 1);
  EXPECT_EQ(done.textCode, HttpRequestErrorCode::ConnectionFailed);
  EXPECT_TRUE(e.fake->sent().empty());
}

TEST(EngineSingletonTest, FindsTheSceneComponentAndNeverCreatesOne) {
  {
    // In a block of its own so that this engine is gone before the next one is built.
    HttpTestEngine empty(false);
    EXPECT_EQ(HttpClient::Instance(), nullptr);
  }
  HttpTestEngine e;
  EngineLogCapture log;
  EXPECT_EQ(HttpClient::Instance(), e.client);

  engine::GameObject* second = engine::GameObject::Create("SecondHttpClient");
  // The first component stays the instance; the second is reported while it is added and is gone
  // after the next frame.
  second->AddComponent<HttpClient>(e.fake);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[EngineSingleton] Instance 'Kestrix::ClientSDK::HttpClient' destroy Duplicated"), 1);
  e.Frames(1);
  EXPECT_EQ(engine::Object::FindObjectsOfType<HttpClient>().size(), 1u);
  EXPECT_EQ(HttpClient::Instance(), e.client);

  // From here on Instance returns null with a warning, so callers must handle null during
  // shutdown.
  e.runtime->Quit();
  EXPECT_TRUE(HttpClient::IsShuttingDown());
  EXPECT_EQ(HttpClient::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[EngineSingleton] Instance 'Kestrix::ClientSDK::HttpClient' already destroyed. Returning null."),
            1);
}

// A transport callback as the runner sees it.
struct Forwarded {
  int calls = 0;
  // A start value that no expected status equals, so that a callback that never ran cannot pass
  // for the refusal status -1.
  int status = -2;
  Nullable<std::string> error;
  Nullable<std::string> content;
};
RemoteActionHttpCallback Record(Forwarded& f) {
  return [&f](int status, const Nullable<std::string>& error, const Nullable<std::string>& content) {
    ++f.calls;
    f.status = status;
    f.error = error;
    f.content = content;
  };
}

TEST(EngineRemoteActionHttpTest, TranslatesTheHttpOutcome) {
  // Codes 0 to 3 each have a status of their own; 7 and -1 stand for values outside the mapping,
  // which share 0x20001.
  const std::pair<int, int32_t> cases[] = {{0, 0}, {1, 0x20002}, {2, 0x2000d}, {3, 0x20003}, {7, 0x20001}, {-1, 0x20001}};
  for (const auto& [code, status] : cases) {
    EXPECT_EQ(EngineRemoteActionHttp::TranslateErrorCode(static_cast<HttpRequestErrorCode>(code)), status) << code;
  }
}

TEST(EngineRemoteActionHttpTest, PostAndGetCarryTheOptionsAndForwardOnce) {
  HttpTestEngine e;
  EngineRemoteActionHttp http;  // finds the scene's HttpClient
  RemoteServiceNetOptions options;
  options.timeout = 60;
  options.networkStatusMonitorAbortTimeout = 120;
  options.acceptGzipEncoding = true;
  options.customHeaders.Add("s-sid", "");
  options.customHeaders.Add("s-chn", "OrderPlayer");
  Forwarded posted, fetched, failed, dropped;
  http.Post("https://game.test/login2", "{\"a\":1}", options, Record(posted));
  http.Get("https://game.test/ping", RemoteServiceNetOptions(), Record(fetched));
  http.Post("https://game.test/action", "{}", RemoteServiceNetOptions(), Record(failed));
  // A null callback is allowed; the request is sent all the same, and its answer below must pass
  // without a call.
  http.Post("https://game.test/action", "{}", RemoteServiceNetOptions(), nullptr);
  ASSERT_EQ(e.fake->sent().size(), 4u);
  const auto& p = e.fake->sent()[0].request;
  EXPECT_EQ(p.body, "{\"a\":1}");
  EXPECT_EQ(p.timeoutSeconds, 60);
  EXPECT_EQ(p.headers, (HttpHeaders{{"Accept-Encoding", "gzip"}, {"s-sid", ""}, {"s-chn", "OrderPlayer"}}));
  EXPECT_TRUE(e.fake->sent()[1].request.headers.empty());
  // Default options add no headers at all, not even the gzip one.
  EXPECT_TRUE(e.fake->sent()[2].request.headers.empty());

  e.fake->RespondStatus(e.fake->sent()[0].id, 200, "{\"error_code\":0}");
  e.fake->RespondStatus(e.fake->sent()[1].id, 200, "pong");
  e.fake->RespondStatus(e.fake->sent()[2].id, 502, "");
  e.fake->RespondStatus(e.fake->sent()[3].id, 200, "");
  e.Frames(3);
  EXPECT_EQ(posted.calls, 1);
  EXPECT_EQ(posted.status, 0);
  EXPECT_EQ(posted.error, std::nullopt);
  EXPECT_EQ(posted.content, std::string("{\"error_code\":0}"));
  EXPECT_EQ(fetched.content, std::string("pong"));
  EXPECT_EQ(failed.calls, 1);
  // The 502 passes both steps: it becomes a status error in the client and then 0x2000d here. The
  // client's message is passed on unchanged, and the content is null, not empty.
  EXPECT_EQ(failed.status, 0x2000d);
  EXPECT_EQ(failed.error, std::string("Http Error: Status code is not 200(ok), HTTP/1.1 502 responseCode[502]"));
  EXPECT_EQ(failed.content, std::nullopt);
}

TEST(EngineRemoteActionHttpTest, WithoutAnHttpClientEveryCallIsRefusedOnce) {
  HttpTestEngine e(false);
  EngineRemoteActionHttp http;
  Forwarded f;
  http.Post("https://game.test/login2", "{}", RemoteServiceNetOptions(), Record(f));
  // Checked without running a frame, so the refusal comes from within Post itself.
  EXPECT_EQ(f.calls, 1);
  EXPECT_EQ(f.status, -1);
  EXPECT_EQ(f.content, std::nullopt);
}

// RFC 1321's test suite is the reference for the digest.
TEST(MD5EncryptionTest, SaltedFileDigest) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("md5-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the file is hashed.
    std::ofstream(dir / name, std::ios::binary) << content;
    return (dir / name).string();
  };
  std::string big;
  for (int i = 0; i < 20000; ++i) big += static_cast<char>('a' + i % 26);
  unsigned char bigDigest[EVP_MAX_MD_SIZE];
  // The salt goes after the content. The expected digest is taken over the joined text in one
  // call, to compare with the one made from a file and a separate salt.
  std::string bigSalted = big + "salt";
  EVP_Digest(bigSalted.data(), bigSalted.size(), bigDigest, nullptr, EVP_md5(), nullptr);
  // 32 digits and a terminating zero. Each snprintf writes its zero where the next pair starts,
  // and the last one lands in hex[32].
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", bigDigest[i]);

  struct Case {
    std::string file;
    Nullable<std::vector<uint8_t>> salt;
    std::string md5;
  };
  // File and salt together form the known texts: "ab" with the salt "c" must give the digest of
  // "abc", and an empty file with a salt gives the digest of the salt alone.
  const Case cases[] = {
      {write("empty", ""), std::nullopt, "d41d8cd98f00b204e9800998ecf8427e"},
      {write("ab", "ab"), Bytes("c"), "900150983cd24fb0d6963f7d28e17f72"},
      {write("empty2", ""), Bytes("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
      {write("big", big), Bytes("salt"), hex},
  };
  for (const Case& c : cases) {
    Nullable<std::string> md5;
    EXPECT_TRUE(Encryption::MD5Encryption::GenerateFileMD5(c.file, c.salt, md5)) << c.file;
    EXPECT_EQ(md5, c.md5) << c.file;
  }
  // Starts with a value to show that a failed call resets the result instead of leaving an old
  // digest there.
  Nullable<std::string> md5 = std::string("stale");
  EXPECT_FALSE(Encryption::MD5Encryption::GenerateFileMD5((dir / "missing").string(), std::nullopt, md5));
  EXPECT_EQ(md5, std::nullopt);
  EXPECT_FALSE(Encryption::MD5Encryption::GenerateFileMD5(dir.string(), std::nullopt, md5)) << "a folder";
  std::filesystem::remove_all(dir);
}

TEST(LogHelperTest, PrefixesTheClassName) {
  EngineLogCapture log;
  LogHelper helper("RedirectClient");
  helper.Log("query");
  helper.Warn("slow");
  helper.Error("failed");
  EXPECT_EQ(log.Count(LogLevel::Info, "[RedirectClient] query"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[RedirectClient] slow"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[RedirectClient] failed"), 1);
}

TEST(HttpLogTextTest, HidesSessionsTokensAndDeviceIds) {
  struct Case {
    const char* body;
    const char* logged;
  };
  // A hidden value is replaced as a whole, even an object, while null stays null. The long number
  // exceeds a signed 64-bit integer and must keep its digits, though 1.50 is rewritten as 1.5.
  // Text that is not JSON is logged only by its length, here 10 + 14 = 24 bytes, since no fields
  // can be picked out of it.
  const Case cases[] = {
      {R"({"session_id":"abc","data":{"SessionId":"x","profile_name":"Ada"}})",
       R"({"session_id":"<redacted>","data":{"SessionId":"<redacted>","profile_name":"Ada"}})"},
      {R"({"DevideId":"d-1","device_model":"Pixel","social_token":{"t":1},"n":12345678901234567890,"f":1.50})",
       R"({"DevideId":"<redacted>","device_model":"Pixel","social_token":"<redacted>","n":12345678901234567890,"f":1.5})"},
      {R"({"session_id":null})", R"({"session_id":null})"},
      {"not json: session_id=abc", "<24 bytes, not JSON>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpLogText::Redact(c.body), c.logged) << c.body;
}

}  // namespace
