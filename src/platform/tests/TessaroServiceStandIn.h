#pragma once
// The receipt-validation service stands in as a loopback server whose three
// hosts are three path prefixes ("/list", "/geo", "/dev"), so a test sees
// which host each request went to.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/tests/HttpTestServer.h"
#include "platform/purchase/TessaroHelper.h"
#include "platform/purchase/TessaroSettings.h"

namespace Lanternfall::Platform::test {

// What the service saw of one request.
struct Seen {
  std::string method;
  std::string path;
  std::string contentType;
  std::string body;
  httplib::Params params;
};

class TessaroServiceStandIn {
 public:
  TessaroServiceStandIn() {
    server->Get(R"(/(list|geo|dev)/store/v2/packs\.php)", [this](const httplib::Request& req, httplib::Response& res) {
      Answer(req, res, productList);
    });
    server->Post(R"(/(list|geo|dev)/partners/google/)", [this](const httplib::Request& req, httplib::Response& res) {
      Answer(req, res, receipt);
    });
    server.Start();
    TessaroSettings settings;
    settings.productListHost = server.Url("/list");
    settings.geoRoutedHost = server.Url("/geo");
    settings.developmentHost = server.Url("/dev");
    TessaroSettings::SetCurrent(settings);
    TessaroHelper::SetHttpClient(http);
    TessaroHelper::SetIsDevelopment(false);
  }
  ~TessaroServiceStandIn() {
    // The transport goes first: its kept-alive connections would hold the server's stop.
    TessaroHelper::SetHttpClient(nullptr);
    http.reset();
    server.Stop();
    TessaroHelper::SetIsDevelopment(false);
    TessaroSettings::Reset();
  }

  struct Answer {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  // Set before a request; read on the server's thread while it runs.
  Answer productList{200, "[]", {}};
  Answer receipt{200, R"({"code_str":"OK"})", {}};

  std::vector<Seen> Requests() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::string Url(const std::string& path) const { return server.Url(path); }
  std::string Root() const { return server.Url(""); }

  // Frames (with the transport polled) until the condition holds or ten seconds pass.
  bool RunUntil(engine::Engine& engine, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Tick();
      http->Poll();
      http->Wait(5);
    }
    return true;
  }

  std::shared_ptr<engine::net::CurlHttpClient> http = std::make_shared<engine::net::CurlHttpClient>();

 private:
  void Answer(const httplib::Request& req, httplib::Response& res, const struct Answer& answer) {
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body, req.params});
    }
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, "text/html");
  }

  engine::net::test::LoopbackServer server;
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

}  // namespace Lanternfall::Platform::test
