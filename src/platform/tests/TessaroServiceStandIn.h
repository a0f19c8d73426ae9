#pragma once
// The receipt-validation service stands in as local play's loopback service
// (three hosts as three path prefixes, "/list", "/geo", "/dev", so a test sees
// which host each request went to), answering what the test sets.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/CurlHttpClient.h"
#include "platform/purchase/TessaroHelper.h"
#include "platform/purchase/TessaroSettings.h"
#include "server/ReceiptServiceStandIn.h"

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
    server.SetProductListHandler([this](const httplib::Request& req) { return Record(req, productList); });
    server.SetReceiptHandler([this](const httplib::Request& req) { return Record(req, receipt); });
    server.Start();
    TessaroSettings settings;
    settings.productListHost = server.HostUrl("/list");
    settings.geoRoutedHost = server.HostUrl("/geo");
    settings.developmentHost = server.HostUrl("/dev");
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

  using Answer = LnF::Server::ReceiptServiceStandIn::Reply;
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
  Answer Record(const httplib::Request& req, const Answer& answer) {
    std::lock_guard lock(mutex_);
    seen_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body, req.params});
    return answer;
  }

  LnF::Server::ReceiptServiceStandIn server;
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

}  // namespace Lanternfall::Platform::test
