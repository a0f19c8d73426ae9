#include "server/GuardedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include "engine/device/Log.h"

namespace LnF::Server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLog = "[GameServer] ";
// Waits are cut into slices so that a stopping server lets its connections go.
constexpr int kSliceMs = 100;
constexpr int kWriteTimeoutMs = 10000;

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

std::string PlainAnswer(int status, const char* reason, const std::string& text) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nConnection: close\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(text.size()) +
         "\r\n\r\n" + text;
}

std::string Address(const sockaddr_storage& address, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  port = 0;
  if (address.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    port = ntohs(a.sin6_port);
  }
  return text;
}

}  // namespace

// One client connection as httplib reads and writes it. Reads are buffered
// (httplib reads the head a byte at a time) and bounded by the deadline of
// the request in progress; past it the connection answers 408 and is done.
class GuardedHttpServer::Connection : public httplib::Stream {
 public:
  Connection(GuardedHttpServer& server, socket_t sock) : server(server), sock(sock) {}

  bool is_readable() const override { return begin < end || Poll(POLLIN, 0); }
  bool is_writable() const override { return !done && Poll(POLLOUT, kWriteTimeoutMs); }

  ssize_t read(char* ptr, size_t size) override {
    if (done) return -1;
    if (begin == end) {
      ssize_t filled = Fill();
      if (filled <= 0) return filled;
    }
    size_t n = std::min(size, end - begin);
    std::memcpy(ptr, buffer + begin, n);
    begin += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (done) return -1;
    if (!Send(ptr, size)) {
      done = true;
      return -1;
    }
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip = getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? Address(address, port) : "";
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip = getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? Address(address, port) : "";
  }
  socket_t socket() const override { return sock; }

  // Waits for the next request's first byte, idling keepAliveSeconds at most;
  // its deadline starts then.
  bool WaitForRequest() {
    if (begin == end) {
      Clock::time_point idleEnd = Clock::now() + Seconds(server.limits.keepAliveSeconds);
      while (!Poll(POLLIN, kSliceMs)) {
        if (server.Stopping() || Clock::now() >= idleEnd) return false;
      }
      if (Fill(false) <= 0) return false;
    }
    deadline = Clock::now() + Seconds(server.limits.requestReadSeconds);
    return true;
  }

  // A refusal before the rest of the body was read: nothing more is read
  // from this connection.
  void CloseAfterAnswer() { closeAfter = true; }
  bool Finished() const { return done || closeAfter; }
  bool Unread() const { return closeAfter || timedOut; }

  // Answers without httplib: refusals of a connection it never sees.
  void Answer(int status, const char* reason, const std::string& text) {
    std::string answer = PlainAnswer(status, reason, text);
    Send(answer.data(), answer.size());
    done = true;
  }

  // A graceful end: the client reads the answer before it sees the close,
  // also when it is still sending a body nobody reads.
  void Close(bool drain) {
    shutdown(sock, SHUT_WR);
    if (drain) {
      // Bounded: a client that keeps sending gets a reset instead.
      Clock::time_point until = Clock::now() + std::chrono::milliseconds(500);
      char scratch[16384];
      size_t drained = 0;
      while (Clock::now() < until && drained < (1u << 20) && Poll(POLLIN, kSliceMs)) {
        ssize_t n = recv(sock, scratch, sizeof scratch, 0);
        if (n <= 0 && !(n < 0 && errno == EINTR)) break;
        if (n > 0) drained += static_cast<size_t>(n);
      }
    }
    ::close(sock);
  }

 private:
  // False also when the server stops meanwhile.
  bool Poll(short events, int timeoutMs) const {
    pollfd p[2] = {{sock, events, 0}, {server.stopSignal[0], POLLIN, 0}};
    int n;
    do n = poll(p, server.stopSignal[0] >= 0 ? 2 : 1, timeoutMs);
    while (n < 0 && errno == EINTR);
    if (n > 0 && p[1].revents) return false;
    return n > 0 && (p[0].revents & (events | POLLHUP | POLLERR));
  }

  // Reads what has arrived into the buffer: the count, 0 at the end of the
  // stream, -1 on failure, on stop or past the request's deadline.
  ssize_t Fill(bool bounded = true) {
    begin = end = 0;
    for (;;) {
      if (server.Stopping()) return -1;
      if (bounded) {
        auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return TimedOut();
        int slice = static_cast<int>(std::min<int64_t>(
            kSliceMs, std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1));
        if (!Poll(POLLIN, slice)) continue;
      }
      ssize_t n = recv(sock, buffer, sizeof buffer, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) return n;
      end = static_cast<size_t>(n);
      return n;
    }
  }

  ssize_t TimedOut() {
    std::string peer;
    int port = 0;
    get_remote_ip_and_port(peer, port);
    engine::Log::Warning(std::string(kLog) + "a request from " + peer + " did not arrive within " +
                         std::to_string(server.limits.requestReadSeconds) + " s; answered 408");
    timedOut = true;
    Answer(408, "Request Timeout", "the request did not arrive in time");
    return -1;
  }

  bool Send(const char* data, size_t size) {
    size_t sent = 0;
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    while (sent < size) {
      ssize_t n = send(sock, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return false;
      if (Clock::now() >= until || server.Stopping()) return false;
      Poll(POLLOUT, kSliceMs);
    }
    return true;
  }

  GuardedHttpServer& server;
  socket_t sock;
  char buffer[16384];
  size_t begin = 0;
  size_t end = 0;
  Clock::time_point deadline;
  bool done = false;
  bool closeAfter = false;
  bool timedOut = false;
};

namespace {

thread_local GuardedHttpServer::Connection* t_connection = nullptr;

}  // namespace

GuardedHttpServer::~GuardedHttpServer() {
  for (int fd : stopSignal)
    if (fd >= 0) ::close(fd);
}

void GuardedHttpServer::BeginStop() {
  stopping = true;
  if (stopSignal[1] >= 0) {
    ssize_t written;
    do written = ::write(stopSignal[1], "x", 1);
    while (written < 0 && errno == EINTR);
  }
}

GuardedHttpServer::GuardedHttpServer(HttpLimits l) : limits(l) {
  // Without the pipe, connections still notice the stop within a slice.
  if (::pipe2(stopSignal, O_CLOEXEC | O_NONBLOCK) != 0) stopSignal[0] = stopSignal[1] = -1;
  set_payload_max_length(limits.maxBodyBytes);
  set_keep_alive_max_count(limits.keepAliveRequests);
  set_keep_alive_timeout(static_cast<time_t>(limits.keepAliveSeconds + 0.999));
  set_tcp_nodelay(true);
  // Address reuse only across TIME_WAIT, so a restarted server can bind again;
  // no SO_REUSEPORT (httplib's default), which lets a second server share the port.
  set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // One worker per open connection, and a few to turn the ones past the cap away.
  size_t workers = limits.maxConnections + 8;
  new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

void GuardedHttpServer::WidenBacklog() {
  // Listening again on a listening socket only changes its backlog.
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, 512);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  Connection connection(*this, sock);
  size_t open = ++openConnections;
  struct Leave {
    std::atomic<size_t>& count;
    ~Leave() { --count; }
  } leave{openConnections};

  if (open > limits.maxConnections) {
    engine::Log::Warning(std::string(kLog) + "connection refused: " + std::to_string(limits.maxConnections) +
                         " connections are open");
    connection.Answer(503, "Service Unavailable", "too many connections");
    connection.Close(false);
    return true;
  }
  int yes = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

  t_connection = &connection;
  for (size_t served = 0; served < limits.keepAliveRequests; ++served) {
    if (!connection.WaitForRequest()) break;
    bool last = served + 1 == limits.keepAliveRequests || Stopping();
    bool closed = false;
    bool answered = process_request(connection, last, closed, nullptr);
    if (!answered || closed || connection.Finished()) break;
  }
  t_connection = nullptr;
  connection.Close(connection.Unread());
  return true;
}

bool GuardedHttpServer::Refuse(const httplib::Request& request, httplib::Response& response, int status,
                               const std::string& text) {
  engine::Log::Warning(std::string(kLog) + request.method + " " + request.path + " from " + request.remote_addr +
                       " refused: " + text);
  response.status = status;
  response.set_content(text, "text/plain");
  response.set_header("Connection", "close");
  if (t_connection) t_connection->CloseAfterAnswer();
  return false;
}

bool GuardedHttpServer::ReadBody(const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader, std::string& body, size_t maxBytes) {
  auto refuse = [&](int status, const std::string& text) { return Refuse(request, response, status, text); };
  body.clear();
  const size_t max = maxBytes ? std::min(maxBytes, limits.maxBodyBytes) : limits.maxBodyBytes;
  if (request.get_header_value("Content-Type").rfind("multipart/", 0) == 0)
    return refuse(415, "multipart bodies are not taken");
  const bool chunked = request.get_header_value("Transfer-Encoding") == "chunked";
  if (request.has_header("Content-Length")) {
    const std::string declared = request.get_header_value("Content-Length");
    uint64_t length = 0;
    auto [end, ec] = std::from_chars(declared.data(), declared.data() + declared.size(), length);
    if (ec != std::errc() || end != declared.data() + declared.size()) return refuse(400, "a malformed Content-Length");
    if (length > max) return refuse(413, "the body is over " + std::to_string(max) + " bytes");
  } else if (!chunked) {
    return true;  // neither a length nor chunks: no body
  }
  bool over = false;
  bool read = reader([&](const char* data, size_t size) {
    if (size > max - body.size()) {
      over = true;
      return false;
    }
    body.append(data, size);
    return true;
  });
  if (over) {
    body.clear();
    return refuse(413, "the body is over " + std::to_string(max) + " bytes once decoded");
  }
  if (!read) {
    body.clear();
    return refuse(400, "the body cannot be read");
  }
  return true;
}

}  // namespace LnF::Server
