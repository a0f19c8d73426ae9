/*
 * Lets a test drive ClientService, RedirectClient and PendrixClient frame by frame and then
 * inspect what was logged, posted and alerted. A test fills in the scene's TestEnvironment,
 * scripts a reply with LoopbackGameServer::Answer and advances with RunUntil, whose frames poll
 * the HTTP client for answers. The environment and the alert recorder are installed through static
 * setters of ClientService, so one StartupScene should be alive at a time. Server handlers run on
 * other threads than the test, which is why the server's recorded state sits behind a mutex.
 */
#pragma once
// Fixtures of the server-address start-up and exception-trap tests: an engine
// on a virtual clock whose HTTP client is polled in every frame's input phase,
// the start scene's components, a recording error alert and a loopback server.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "clientsdk/service/ClientService.h"
#include "clientsdk/service/IClientServiceEnvironment.h"
#include "clientsdk/service/IErrorHandler.h"
#include "clientsdk/startup/PendrixClient.h"
#include "clientsdk/startup/RedirectClient.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/IHttpClient.h"
#include "engine/time/VirtualClock.h"
#include "engine/tests/HttpTestServer.h"

namespace StartupTest {

// The getters read the fields at call time, so a test can change a value between frames and the
// next call sees it.
struct TestEnvironment : Kestrix::ClientSDK::IClientServiceEnvironment {
  std::string host;
  std::string deviceId = "device-7f3a";
  Kestrix::BaseGame::DevicePlatform platform = Kestrix::BaseGame::DevicePlatform::GooglePlay;
  std::string version = "1.4.2";
  std::string build = "142";
  bool offline = false;
  // Checked before host is looked at, so HostUrl throws even when a host has been set.
  bool hostThrows = false;

  std::string HostUrl() override {
    if (hostThrows) throw std::runtime_error("global settings are not installed");
    return host;
  }
  std::string DeviceId() override { return deviceId; }
  Kestrix::BaseGame::DevicePlatform DevicePlatform() override { return platform; }
  std::string GameMainVersion() override { return version; }
  std::string GameBuildId() override { return build; }
  bool IsOffline() override { return offline; }
};

struct RecordingErrorHandler : Kestrix::ClientSDK::IErrorHandler {
  struct Alert {
    int32_t code;
    std::function<void()> retry;
  };
  // Pressing does not remove an alert, so the size is the total number raised, not the number
  // still waiting.
  std::vector<Alert> alerts;
  void ErrorHandle(int32_t code, std::function<void()> retry) override { alerts.push_back({code, std::move(retry)}); }
  // The player presses the button of the last alert.
  void Press() { alerts.back().retry(); }
};

// The engine's log lines while it lives; any thread.
class LogLines {
 public:
  LogLines() {
    // The callback holds a raw this and locks, because a line may be logged on another thread
    // while the test is counting.
    id_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message, std::string_view) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back({level, std::string(message)});
    });
  }
  // Unregistering happens in the body, before the members are destroyed, so later log lines no
  // longer reach the mutex and the vector.
  ~LogLines() { engine::Log::RemoveListener(id_); }
  int Count(engine::LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    // Level and whole text must both match; each comparison adds 0 or 1.
    for (const auto& [l, m] : lines_) n += l == level && m == text;
    return n;
  }
  int CountContaining(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& line : lines_) n += line.second.find(part) != std::string::npos;
    return n;
  }

 private:
  int id_;
  std::mutex mutex_;
  std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

// A loopback server answering the redirect query with whatever the test sets
// and every other POST with 200 "ok"; it keeps every POST it gets.
class LoopbackGameServer {
 public:
  struct Received {
    std::string path;
    std::string body;
    std::string contentType;
  };

  LoopbackGameServer() {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back({request.path, request.body, request.get_header_value("Content-Type")});
      // Matching by suffix keeps the redirect query recognisable under any prefix given to Root:
      // "/eu/target_server2" gets the scripted answer just as "/target_server2" does, while
      // "/eu/login" gets "ok". The POST is recorded before this choice, so both kinds show up in
      // Posts.
      if (request.path.size() >= 15 && request.path.ends_with("/target_server2")) {
        response.status = status_;
        response.set_content(body_, "application/json");
      } else {
        response.set_content("ok", "text/plain");
      }
    });
    // Binding comes first and on this thread, so port_ is fixed before the listener thread starts
    // and Root can use it. The wait below then holds the constructor until the server is running,
    // so a test cannot send its first request too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackGameServer() {
    // stop makes listen_after_bind return, which lets the join finish. The thread has to be joined
    // before the members go, since its handler uses them and destroying a joinable std::thread
    // terminates the process.
    server_.stop();
    thread_.join();
  }

  std::string Root(const std::string& prefix = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + prefix;
  }
  void Answer(int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  std::vector<Received> Posts() {
    // Returns a copy taken under the lock, so the caller can walk it while further requests
    // arrive.
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  size_t PostsTo(const std::string& path) {
    size_t n = 0;
    // Counts over the copy from Posts and takes no lock here: mutex_ is not recursive, and holding
    // it across that call would deadlock.
    for (const auto& r : Posts()) n += r.path == path;
    return n;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards status_, body_ and received_, which are shared by the test and the server's handler
  // threads. Answer changes status and body under one lock, so a reply never mixes an old status
  // with a new body.
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::vector<Received> received_;
};

// A loopback port that is bound but never listens: connections are refused.
using RefusingPort = engine::net::test::RefusingPort;

// An engine with the start scene's SDK components over one HTTP client.
struct StartupScene {
  explicit StartupScene(std::shared_ptr<engine::net::IHttpClient> transport = nullptr, bool withClientService = true,
                        bool withRedirectClient = true) {
    // Listeners still hear every line; only the output is quiet.
    engine::Log::SetEnabled(getenv("STARTUP_LOG") != nullptr);
    // curl is set only when the scene makes its own client. With a transport passed in it stays
    // null, and Frame then skips the wait.
    curl = transport ? nullptr : std::make_shared<engine::net::CurlHttpClient>();
    http = transport ? transport : curl;
    auto owned = std::make_unique<engine::VirtualClock>(0.1);
    // The raw pointer is taken before ownership moves into the engine, so clock is usable only as
    // long as runtime exists.
    clock = owned.get();
    runtime = std::make_unique<engine::Engine>(std::move(owned));
    // The hook keeps a plain pointer to the client; http must therefore outlive the engine that
    // calls it.
    runtime->onInput.Add([h = http.get()] { h->Poll(); });
    // These values are static and would carry over from an earlier scene in the same process, so
    // each one is blanked before the components are created.
    Kestrix::ClientSDK::PendrixClient::SetRootUrl("");
    Kestrix::ClientSDK::PendrixClient::SetDevicePlatform("");
    Kestrix::ClientSDK::PendrixClient::SetDeviceId("");
    Kestrix::ClientSDK::PendrixClient::SetGameMainVersion("");
    Kestrix::ClientSDK::PendrixClient::SetGameBuildId("");
    Kestrix::ClientSDK::PendrixClient::SetGamePatchId("");
    Kestrix::ClientSDK::PendrixClient::SetProfileId("");
    Kestrix::ClientSDK::PendrixClient::SetSessionId("");
    // Both are installed before AddComponent runs, so the components find them in place from the
    // start.
    ClientService::SetEnvironment(environment);
    ClientService::SetErrorHandler(alerts);
    if (withClientService) service = engine::GameObject::Create("ClientService")->AddComponent<ClientService>();
    if (withRedirectClient) {
      redirect = engine::GameObject::Create("RedirectClient")
                     ->AddComponent<Kestrix::ClientSDK::RedirectClient>(http);
    }
    pendrix = engine::GameObject::Create("PendrixClient")->AddComponent<Kestrix::ClientSDK::PendrixClient>(http);
  }
  ~StartupScene() {
    // The engine is torn down first, while the HTTP client and the static environment and error
    // handler are still there for whatever runs during its destruction. The clock and component
    // pointers must not be used after this.
    runtime.reset();
    ClientService::SetEnvironment(nullptr);
    ClientService::SetErrorHandler(nullptr);
    engine::Log::SetEnabled(true);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Frame() {
    if (curl) curl->Wait(2);
    runtime->Tick();
  }
  // Frames until the predicate holds; false after ten seconds of wall time.
  bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The predicate is tested before the first frame, so a condition that already holds costs no
    // frame. The limit uses the steady clock because the virtual one says nothing about how long
    // real network traffic takes. It is checked between frames and does not interrupt one.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
    }
    return true;
  }

  std::shared_ptr<TestEnvironment> environment = std::make_shared<TestEnvironment>();
  std::shared_ptr<RecordingErrorHandler> alerts = std::make_shared<RecordingErrorHandler>();
  std::shared_ptr<engine::net::CurlHttpClient> curl;
  std::shared_ptr<engine::net::IHttpClient> http;
  engine::VirtualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> runtime;
  ClientService* service = nullptr;
  Kestrix::ClientSDK::RedirectClient* redirect = nullptr;
  Kestrix::ClientSDK::PendrixClient* pendrix = nullptr;
};

// Every occurrence of from replaced by to.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains from is not
  // replaced again. Replacing "/" by "//" in "a/b" hits index 1, resumes at index 3 and ends with
  // "a//b".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Asks the redirect client directly, with the query ClientService builds, and
// waits for its answer.
inline std::optional<Kestrix::ClientSDK::RedirectionResult> QueryDirectly(StartupScene& scene,
                                                                          const std::string& host) {
  std::optional<Kestrix::ClientSDK::RedirectionResult> answer;
  // Needs a scene built with withRedirectClient, as redirect is null otherwise. The URL stays set
  // on the component after the call.
  scene.redirect->serverUrl = host + "/target_server2";
  Kestrix::BaseGame::Redirection::TargetServer query;
  query.PlatformEnum = static_cast<int32_t>(scene.environment->platform);
  query.GameMainVersion = scene.environment->version;
  query.GameBuildId = scene.environment->build;
  query.DevideId = scene.environment->deviceId;
  scene.redirect->CheckRedirect(query,
                                [&answer](const Kestrix::ClientSDK::RedirectionResult& result) { answer = result; });
  // The answer arrives through the polling done in these frames, so CheckRedirect alone is not
  // enough. An empty optional means that none came within RunUntil's limit.
  if (!scene.RunUntil([&] { return answer.has_value(); })) return std::nullopt;
  return answer;
}

}  // namespace StartupTest
