/*
 * Serves the game's four POST routes on loopback and hands their bodies to PlayerService. A
 * request passes the route check, the bounded body read and the fault switches before its handler
 * writes the answer. Start builds and binds a fresh Http, runs its loop on a thread and only then
 * stores it in http; Stop undoes this. A non-null http is thus the running state, and it has no
 * lock, so Start, Stop and Running belong on one thread.
 */
#include "server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/device/Log.h"
#include "server/GuardedHttpServer.h"

namespace LnF::Server {

// Kept on the heap because the loop's thread and the handlers hold references to server: moving
// the unique_ptr leaves the object where it is. The thread must be joined before this is
// destroyed, since destroying a joinable std::thread ends the process.
struct GameServer::Http {
  explicit Http(HttpLimits limits) : server(limits) {}
  GuardedHttpServer server;
  std::thread thread;
};

namespace {

// httplib gives an empty string for a header that was not sent, so the service sees a missing and
// an empty one alike.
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
    : requestedPort(options.port),
      limits{options.maxBodyBytes, options.requestReadSeconds, options.keepAliveSeconds, options.keepAliveRequests,
             options.maxConnections},
      maxTrapBytes(options.maxTrapBytes) {
  // The move comes last. service is declared first, so making it in the initializer list would
  // move options away before the port and the limits were read from it.
  service = std::make_unique<PlayerService>(std::move(options));
}

// Workers use service and faults, so they must have ended before the members are destroyed.
GameServer::~GameServer() { Stop(); }

void GameServer::Start() {
  if (http) throw std::logic_error("the server is running already");
  // Held locally until the server runs: if binding throws, this is dropped, http stays null and
  // Start can be tried again.
  auto h = std::make_unique<Http>(limits);
  GuardedHttpServer& server = h->server;

  // Only the protocol's routes, and only POST: anything else is answered
  // before httplib would read its body.
  static const std::set<std::string> kPaths = {"/target_server2", "/login2", "/action", "/pendrix/v1"};
  // GET /action is answered 405, POST /other 404. Refuse also marks the connection to close, as a
  // body may still be unread.
  server.set_pre_routing_handler([&server](const httplib::Request& request, httplib::Response& response) {
    if (request.method == "POST" && kPaths.count(request.path)) return httplib::Server::HandlerResponse::Unhandled;
    bool known = kPaths.count(request.path) != 0;
    server.Refuse(request, response, known ? 405 : 404, known ? "only POST is served here" : "no such route");
    return httplib::Server::HandlerResponse::Handled;
  });

  // Every route reads its body within the bounds, then passes the fault
  // switches: a fault before handling keeps the request from taking effect,
  // one after it spoils only the answer.
  using Handle = std::function<void(const httplib::Request&, const std::string&, httplib::Response&)>;
  // A maxBytes of 0 means the server-wide body limit. path and handle are captured by value
  // because the handler is called long after Start has returned.
  auto route = [this, &server](const std::string& path, size_t maxBytes, Handle handle) {
    server.Post(path, [this, &server, path, maxBytes, handle](const httplib::Request& request,
                                                              httplib::Response& response,
                                                              const httplib::ContentReader& reader) {
      std::string body;
      // Read before a fault is taken, so a refused body does not use one up.
      if (!server.ReadBody(request, response, reader, body, maxBytes)) return;
      std::optional<Fault> fault = faults.TakeFor(path);
      // True when the answer has been replaced and handling must not follow; false when the
      // request may go on, as after a delay.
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
            // 64 bytes are announced and the provider fails at once, so the client waits for a
            // body that breaks off.
            response.set_content_provider(
                64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
            return true;
        }
        return false;
      };
      // A delay before handling only waits here and then falls through to the handler.
      if (fault && !fault->afterHandling && spoil(*fault)) return;
      // If this throws, the fault after it is not applied, though it is already off the list.
      handle(request, body, response);
      if (fault && fault->afterHandling) spoil(*fault);
    });
  };

  route("/target_server2", 0, [this](const httplib::Request&, const std::string& body, httplib::Response& r) {
    Json(r, service->TargetServer(body));
  });
  route("/login2", 0, [this](const httplib::Request& q, const std::string& body, httplib::Response& r) {
    Json(r, service->Login(body, HeadersOf(q)));
  });
  route("/action", 0, [this](const httplib::Request& q, const std::string& body, httplib::Response& r) {
    Json(r, service->RunActions(body, HeadersOf(q), &faults));
  });
  // The trap limit can only tighten the general one: ReadBody takes the smaller of the two.
  route("/pendrix/v1", maxTrapBytes, [this](const httplib::Request& q, const std::string& body, httplib::Response& r) {
    switch (service->RecordTrap(body)) {
      case TrapLog::Outcome::Kept:
        Json(r, "{}");
        return;
      case TrapLog::Outcome::NotATrap:
        r.status = 400;
        r.set_content("not a trap record", "text/plain");
        return;
      case TrapLog::Outcome::TooMany:
        engine::Log::Warning("[GameServer] trap from " + q.remote_addr + " refused: too many traps");
        r.status = 429;
        r.set_header("Retry-After", "1");
        r.set_content("too many traps", "text/plain");
        return;
    }
  });
  // The cause goes to the log only; the client gets a fixed text.
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr e) {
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

  // Both ways of binding end in one number: a requested 8080 gives 8080 or -1, and 0 gives the
  // port the system chose.
  int bound = requestedPort == 0 ? server.bind_to_any_port("127.0.0.1")
                                 : (server.bind_to_port("127.0.0.1", requestedPort) ? requestedPort : -1);
  if (bound <= 0)
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(requestedPort) +
                             (requestedPort ? " (is another server using the port?)" : ""));
  port = bound;
  server.WidenBacklog();
  // Stop interrupts the switches, so a restarted server must rearm them before it takes requests,
  // or delays would not wait.
  faults.Rearm();
  h->thread = std::thread([&server] { server.listen_after_bind(); });
  // httplib's stop() does nothing before the loop runs, so a Stop right after
  // Start would leave the loop in accept for ever.
  for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http = std::move(h);
}

// The order matters: delayed answers are woken first, then idle connections, then the accept loop
// is ended. Joining earlier would wait on them. service and the port number stay, so Start can
// follow with the same players.
void GameServer::Stop() {
  if (!http) return;
  faults.Interrupt();
  http->server.BeginStop();
  http->server.stop();
  if (http->thread.joinable()) http->thread.join();
  http.reset();
}

bool GameServer::Running() const { return http != nullptr; }

// Meaningful after a successful Start. With a requested port of 0 the address can change at a
// restart, so ask again then.
std::string GameServer::RootUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

}  // namespace LnF::Server
