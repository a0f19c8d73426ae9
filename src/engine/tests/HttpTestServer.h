/*
 * Provides the peers and helpers that the HTTP tests talk to: a full server, a port that refuses,
 * a server that records raw bytes, a gzip writer, a throwaway certificate and a polling loop. The
 * servers let the system choose a free port, so a URL can be built only once that port is known.
 * Two of them run a thread that their destructor ends and joins, so objects used by a handler
 * should be declared before the server.
 */
#pragma once
// Loopback servers for the HTTP client tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/CurlHttpClient.h"

namespace engine::net::test {

// A cpp-httplib server on 127.0.0.1 and a free port, serving from its own thread.
class LoopbackServer {
 public:
  // Takes ownership of the server passed in, such as a TLS one; without an argument it makes a
  // plain HTTP server.
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {}
  // The thread has to be joined before the members go, because destroying a joinable std::thread
  // ends the program.
  ~LoopbackServer() { Stop(); }

  httplib::Server& operator*() { return *server_; }
  httplib::Server* operator->() { return server_.get(); }

  // Binding first means the port is known before the thread starts. The loop then waits until the
  // server is running, so that a request or a Stop right after Start finds it ready. Handlers
  // should be registered before this call.
  void Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    // Not joinable means that Start was not called or Stop has already run, so calling Stop again
    // does nothing.
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }
  // The port is 0 until Start has run. The scheme only changes the text and has to match the kind
  // of server given to the constructor.
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// zlib's own gzip writer is the reference for what a server sends.
inline std::string GzipWithZlib(const std::string& text, int level = Z_DEFAULT_COMPRESSION) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // format.
  deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest size the output can have, so a single deflate call with
  // Z_FINISH is enough. The string is cut to the bytes really written afterwards.
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A port that is bound but never listens, so a connection is refused.
class RefusingPort {
 public:
  // The port is left at 0, so the system picks a free one and getsockname tells which. Keeping the
  // socket bound stops others from taking that port, and without listen a connection attempt is
  // refused.
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  std::string Url() const { return Root() + "/"; }
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Accepts one connection, keeps the request's raw bytes, answers a fixed 200.
class RawCaptureServer {
 public:
  // Listening begins before the thread does, so a client that connects early waits in the queue
  // until Serve accepts it.
  RawCaptureServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // If no client ever came, the thread is still blocked in accept, and on Linux the shutdown wakes
  // it with an error. The descriptor is closed after the join, so the thread cannot meet a reused
  // number.
  ~RawCaptureServer() {
    ::shutdown(listen_, SHUT_RDWR);
    thread_.join();
    ::close(listen_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The request head and body, once the answer has been written.
  std::string Captured() {
    // Waits for Serve to hand over its data. If that takes longer than ten seconds, the result is
    // an empty string.
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, std::chrono::seconds(10), [this] { return finished_; });
    return captured_;
  }

 private:
  void Serve() {
    int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0) return;
    std::string data;
    char buffer[4096];
    // The largest value stands for "not known yet" and keeps the loop reading until the head is
    // complete.
    size_t need = std::string::npos;
    while (data.size() < need) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      data.append(buffer, static_cast<size_t>(n));
      size_t headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos && need == std::string::npos) {
        size_t length = 0;
        size_t at = data.find("Content-Length: ");
        // 16 is the length of "Content-Length: ", and stoul stops at the line break after the
        // digits. A match inside the body is ignored, and without the header the length stays 0.
        if (at != std::string::npos && at < headEnd) length = std::stoul(data.substr(at + 16));
        // The 4 is for the blank line. With the head ending at 120 and a length of 2, reading goes
        // on until 126 bytes are there.
        need = headEnd + 4 + length;
      }
    }
    // The size is sent less one to leave out the literal's NUL. MSG_NOSIGNAL keeps a client that
    // has already gone from ending the test run with SIGPIPE.
    const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    ::send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL);
    ::close(fd);
    std::lock_guard lock(mutex_);
    captured_ = data;
    finished_ = true;
    done_.notify_all();
  }

  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  // Guards captured_ and finished_, which the thread writes and the test reads.
  std::mutex mutex_;
  std::condition_variable done_;
  std::string captured_;
  bool finished_ = false;
};

// A self-signed certificate for 127.0.0.1, made with OpenSSL for the run.
struct SelfSignedCertificate {
  // The struct owns both pointers and frees them in its destructor, so it is meant to be used in
  // place and not copied.
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  SelfSignedCertificate() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The start lies a minute back so that the certificate is already valid when used; it ends an
    // hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name and the key signs its own certificate, which makes it
    // self-signed. Signing comes last because the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSignedCertificate() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

// Polls until the client has nothing pending, or ten seconds pass.
inline bool RunUntilIdle(CurlHttpClient& client) {
  // The steady clock is not moved by changes to the system time. False means the limit passed with
  // requests still pending, so callers assert on the result before reading outcomes.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.PendingCount() > 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Poll();
    client.Wait(5);
  }
  return true;
}

}  // namespace engine::net::test
