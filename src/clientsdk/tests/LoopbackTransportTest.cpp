// The remote service's transport end to end: EngineRemoteActionHttp over the
// scene's HttpClient over libcurl, against a loopback server, so the status
// and failure codes the action worker sees are those of real answers.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StartupTestSupport.h"
#include "clientsdk/transport/EngineRemoteActionHttp.h"
#include "engine/tests/HttpTestServer.h"
#include "clientsdk/transport/HttpClient.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/time/VirtualClock.h"
#include "foundation/errors/ClientActionProtocolExceptionCode.h"

using Kestrix::BaseGame::ClientActionProtocolExceptionCode;
using Kestrix::BaseGame::Nullable;
using namespace Kestrix::ClientSDK;

namespace {

constexpr int32_t Code(ClientActionProtocolExceptionCode code) { return static_cast<int32_t>(code); }

using engine::net::test::GzipWithZlib;

// Once the constructor returns the server is already accepting, so a test can post at once and Url
// holds the real port. The routes cover a plain echo, two non-200 statuses, compressed bodies and
// a late answer.
class Loopback {
 public:
  Loopback() {
    server.Post("/ok", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("echo:" + req.body, "application/json");
    });
    server.Post("/204", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.Post("/500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("down", "text/plain");
    });
    // The two routes differ only in the case of the header value, so that the client's handling of
    // each spelling can be compared. The handler copies the pointer, which stays valid after the
    // loop because it points at a string literal.
    for (const char* encoding : {"gzip", "GZIP"}) {
      server.Post(std::string("/zip-") + encoding, [encoding](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", encoding);
        res.set_content(GzipWithZlib("{\"zipped\":true}"), "application/octet-stream");
      });
    }
    server.Post("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/plain");
    });
    // Binding happens on this thread, so the port chosen by the system is stored before Url can be
    // called; only the blocking accept loop moves to the other thread.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Loopback() {
    // Stopping first makes listen_after_bind return. Without it the join would wait forever, and
    // destroying a thread that is still joinable would terminate the process.
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

 private:
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

// The status starts at -100, so a request that was not answered can't be mistaken for success,
// which is 0.
struct Outcome {
  int calls = 0;
  int status = -100;
  Nullable<std::string> error;
  Nullable<std::string> content;
};

struct CurlScene {
  CurlScene() {
    auto owned = std::make_unique<engine::VirtualClock>(0.1);
    runtime = std::make_unique<engine::Engine>(std::move(owned));
    // The hook keeps a raw pointer to the curl client, so that client must outlive the engine. It
    // is declared first and therefore destroyed last.
    runtime->onInput.Add([c = curl.get()] { c->Poll(); });
    client = engine::GameObject::Create("HttpClient")->AddComponent<HttpClient>(curl);
    transport = std::make_unique<EngineRemoteActionHttp>(client);
  }
  // Left to the reverse order of declaration, the transport would be destroyed before the engine.
  // The explicit reset takes the engine down while both the transport and the curl client still
  // exist.
  ~CurlScene() { runtime.reset(); }

  std::shared_ptr<Outcome> Post(const std::string& url, int timeout, bool acceptGzip = false) {
    // The callback shares ownership of the outcome, so a late call still writes to live memory
    // even if the test has let go of it.
    auto outcome = std::make_shared<Outcome>();
    RemoteServiceNetOptions options;
    options.timeout = timeout;
    options.networkStatusMonitorAbortTimeout = 2 * timeout;
    options.acceptGzipEncoding = acceptGzip;
    options.customHeaders.Add("s-chn", "OrderPlayer");
    transport->Post(url, "{\"a\":1}", options,
                   [outcome](int status, const Nullable<std::string>& error, const Nullable<std::string>& content) {
                     // Counting, rather than setting a flag, lets a repeated callback show up as
                     // 2.
                     ++outcome->calls;
                     outcome->status = status;
                     outcome->error = error;
                     outcome->content = content;
                   });
    return outcome;
  }
  // Frames until the outcome arrives, then half a second of frames more to see no second call.
  void Settle(const Outcome& outcome) {
    // The limit uses real time, as the sockets do. If no callback comes within 10 seconds the loop
    // gives up, calls stays 0 and the test's own check fails instead of hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (outcome.calls == 0 && std::chrono::steady_clock::now() < deadline) Frame();
    auto after = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < after) Frame();
  }
  // The wait comes before the tick so that the Poll hooked to onInput can pick up what arrived
  // meanwhile.
  void Frame() {
    curl->Wait(2);
    runtime->Tick();
  }

  std::shared_ptr<engine::net::CurlHttpClient> curl = std::make_shared<engine::net::CurlHttpClient>();
  std::unique_ptr<engine::Engine> runtime;
  HttpClient* client = nullptr;
  std::unique_ptr<EngineRemoteActionHttp> transport;
};

}  // namespace

TEST(LoopbackTransportTest, AnswersReachTheCallbackOnceWithTheProtocolCodes) {
  Loopback server;
  StartupTest::RefusingPort refused;
  struct Case {
    const char* name;
    std::string url;
    bool acceptGzip;
    int32_t status;
    // An empty optional means the content is not checked, not that it must be absent.
    std::optional<std::string> content;
  };
  const int32_t statusError = Code(ClientActionProtocolExceptionCode::HTTPReponseStatusError);
  // Both compressed cases succeed with status 0, yet "gzip" yields the JSON text and "GZIP" the
  // compressed bytes unchanged: the header value is matched by exact case.
  const Case cases[] = {
      {"200", server.Url("/ok"), false, 0, std::string("echo:{\"a\":1}")},
      {"204", server.Url("/204"), false, statusError, std::nullopt},
      {"500", server.Url("/500"), false, statusError, std::nullopt},
      {"gzip decoded", server.Url("/zip-gzip"), true, 0, std::string("{\"zipped\":true}")},
      {"GZIP left as sent", server.Url("/zip-GZIP"), true, 0, GzipWithZlib("{\"zipped\":true}")},
      {"refused port", refused.Root() + "/ok", false, Code(ClientActionProtocolExceptionCode::HTTPConnectionFailed),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps connections and pending requests from carrying over.
    CurlScene scene;
    auto outcome = scene.Post(c.url, 5, c.acceptGzip);
    scene.Settle(*outcome);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->status, c.status);
    if (c.content) {
      EXPECT_EQ(outcome->content, c.content);
    }
    if (c.status != 0) {
      EXPECT_TRUE(outcome->error.has_value());
    }
  }
}

TEST(LoopbackTransportTest, ASlowServerEndsThroughTheFailurePathOnce) {
  Loopback server;
  CurlScene scene;
  const auto started = std::chrono::steady_clock::now();
  auto outcome = scene.Post(server.Url("/slow"), 1);
  scene.Settle(*outcome);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500 + 1000))
      << "ended before the answer came";
  EXPECT_EQ(outcome->calls, 1);
  // Which failure code arrives is left open. The initial -100 would pass this line too, so it
  // counts only together with the check that calls is 1.
  EXPECT_NE(outcome->status, 0);
  EXPECT_FALSE(outcome->content.has_value() && *outcome->content == "late");
  // The late answer arrives at the server's end; nothing more reaches the caller.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // If the failure came at about 1 s, Settle's half second and the 1.5 s sleep lead to about 3 s,
  // past the server's 2.5 s. These frames would then deliver a late answer if one were still wired
  // to the callback.
  for (int i = 0; i < 20; ++i) scene.Frame();
  EXPECT_EQ(outcome->calls, 1);
}
