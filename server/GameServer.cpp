#include "server/GameServer.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

#include "engine/device/Log.h"

namespace LnF::Server {

struct GameServer::Http {
  httplib::Server server;
  std::thread thread;
};

namespace {

RequestHeaders HeadersOf(const httplib::Request& request) {
  RequestHeaders headers;
  headers.sessionId = request.get_header_value("s-sid");
  headers.channel = request.get_header_value("s-chn");
  headers.loginToken = request.get_header_value("s-ltoken2");
  headers.signature = request.get_header_value("s-sig");
  return headers;
}

void Json(httplib::Response& response, const std::string& body) { response.set_content(body, "application/json"); }

}  // namespace

GameServer::GameServer(ServerOptions options)
    : requestedPort(options.port), maxBodyBytes(options.maxBodyBytes) {
  service = std::make_unique<PlayerService>(std::move(options));
}

GameServer::~GameServer() { Stop(); }

void GameServer::Start() {
  if (http) throw std::logic_error("the server is running already");
  auto h = std::make_unique<Http>();
  h->server.set_payload_max_length(maxBodyBytes);

  // Every route passes the fault switches first: a fault before handling
  // keeps the request from taking effect, one after it spoils only the answer.
  auto route = [this, &server = h->server](const std::string& path, auto handle) {
    server.Post(path, [this, path, handle](const httplib::Request& request, httplib::Response& response) {
      std::optional<Fault> fault = faults.TakeFor(path);
      auto spoil = [&](const Fault& f) {
        switch (f.kind) {
          case FaultKind::Delay:
            faults.Sleep(f.delay);
            return false;
          case FaultKind::Status500:
            response.status = 500;
            response.set_content("Internal Server Error", "text/plain");
            return true;
          case FaultKind::NonJson:
            response.status = 200;
            response.set_content("<html><body>Service Unavailable</body></html>", "text/html");
            return true;
          case FaultKind::DropConnection:
            // A body that is never written: the connection closes after the headers.
            response.body.clear();
            response.set_content_provider(
                64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
            return true;
        }
        return false;
      };
      if (fault && !fault->afterHandling && spoil(*fault)) return;
      handle(request, response);
      if (fault && fault->afterHandling) spoil(*fault);
    });
  };

  route("/target_server2", [this](const httplib::Request& q, httplib::Response& r) { Json(r, service->TargetServer(q.body)); });
  route("/login2", [this](const httplib::Request& q, httplib::Response& r) { Json(r, service->Login(q.body, HeadersOf(q))); });
  route("/action", [this](const httplib::Request& q, httplib::Response& r) {
    Json(r, service->RunActions(q.body, HeadersOf(q), &faults));
  });
  route("/pendrix/v1", [this](const httplib::Request& q, httplib::Response& r) {
    if (service->RecordTrap(q.body)) {
      Json(r, "{}");
    } else {
      r.status = 400;
      r.set_content("not a trap record", "text/plain");
    }
  });
  h->server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr e) {
    std::string what = "unknown error";
    try {
      if (e) std::rethrow_exception(e);
    } catch (const std::exception& x) {
      what = x.what();
    } catch (...) {
    }
    engine::Log::Error("[GameServer] request failed: " + what);
    response.status = 500;
    response.set_content("Internal Server Error", "text/plain");
  });

  int bound = requestedPort == 0 ? h->server.bind_to_any_port("127.0.0.1")
                                 : (h->server.bind_to_port("127.0.0.1", requestedPort) ? requestedPort : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(requestedPort));
  port = bound;
  faults.Rearm();
  h->thread = std::thread([server = &h->server] { server->listen_after_bind(); });
  http = std::move(h);
}

void GameServer::Stop() {
  if (!http) return;
  faults.Interrupt();
  http->server.stop();
  if (http->thread.joinable()) http->thread.join();
  http.reset();
}

bool GameServer::Running() const { return http != nullptr; }

std::string GameServer::RootUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

}  // namespace LnF::Server
