#pragma once
// cpp-httplib's server with the bounds a hostile client on loopback must meet:
// connections are served by our own loop (TCP_NODELAY, a deadline for every
// request from its first byte, bounded keep-alive, a cap on open connections),
// and bodies are read through ReadBody, which stops at the limit after
// decoding. httplib alone bounds only a declared Content-Length and times
// each read, not a request, so a trickle of bytes would hold a worker for ever.
#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace LnF::Server {

struct HttpLimits {
  size_t maxBodyBytes = 8 * 1024 * 1024;
  double requestReadSeconds = 10;
  double keepAliveSeconds = 5;
  size_t keepAliveRequests = 1000;
  size_t maxConnections = 128;
};

class GuardedHttpServer : public httplib::Server {
 public:
  explicit GuardedHttpServer(HttpLimits limits);
  ~GuardedHttpServer() override;
  GuardedHttpServer(const GuardedHttpServer&) = delete;
  GuardedHttpServer& operator=(const GuardedHttpServer&) = delete;

  // Lets waiting connections go at once; Stop of the owner calls it before stop().
  void BeginStop();

  // The body of the request handled on this thread, read through reader and
  // decoded (gzip, chunks) up to maxBytes (0: maxBodyBytes). False: response holds the
  // refusal (413 for a body over the bound, 400 for one that cannot be read)
  // and the connection closes after it.
  bool ReadBody(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader,
                std::string& body, size_t maxBytes = 0);
  // A refusal with a log line; the connection closes after it, since the
  // request's body (if any) stays unread.
  bool Refuse(const httplib::Request& request, httplib::Response& response, int status, const std::string& text);

  size_t OpenConnections() const { return openConnections; }
  // After a bind: httplib listens with a backlog of 5, so a burst of new
  // connections would see some of theirs reset before they are accepted.
  void WidenBacklog();

  class Connection;

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool Stopping() const { return stopping || svr_sock_ == INVALID_SOCKET; }

  HttpLimits limits;
  std::atomic<bool> stopping{false};
  // Readable once the server stops: every wait of a connection watches it too,
  // so none sleeps out its slice.
  int stopSignal[2] = {-1, -1};
  std::atomic<size_t> openConnections{0};
};

}  // namespace LnF::Server
