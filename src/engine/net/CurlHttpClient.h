#pragma once
#include <deque>
#include <map>
#include <memory>

#include "engine/net/IHttpClient.h"

namespace engine::net {

// The HTTP client over libcurl's multi interface, stepped by Poll without
// blocking. Answers are taken as they come: redirects are not followed and
// bodies are never decoded (a gzip answer arrives zipped). TLS peers are
// verified; only http and https URLs are fetched. A header whose name or value
// could split the request (line breaks, NUL, a colon in the name) refuses the
// request.
class CurlHttpClient final : public IHttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId Send(HttpRequestInfo request, HttpCallbacks callbacks) override;
  bool Abort(HttpRequestId id) override;
  std::optional<HttpProgress> Progress(HttpRequestId id) const override;
  void Poll() override;
  size_t PendingCount() const override;

  // Sleeps until a transfer has something to do or the time is up; for loops
  // that wait on the network without a frame loop (tools, tests).
  void Wait(int maxMilliseconds);

 private:
  struct Transfer;

  void Finish(Transfer& transfer);
  void Deliver(Transfer& transfer);

  void* multi_ = nullptr;
  HttpRequestId nextId_ = 1;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  // Finished, waiting for their completion in the next Poll.
  std::deque<HttpRequestId> finished_;
};

}  // namespace engine::net
