#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/IHttpClient.h"

namespace engine::net {

// An in-memory stand-in for tests of the layers above: it keeps what was sent
// and completes requests with the answers the test gives, at the next Poll,
// with the same callback order as the real client (length, data, completion).
class FakeHttpClient final : public IHttpClient {
 public:
  struct Sent {
    HttpRequestId id = 0;
    HttpRequestInfo request;
  };
  // Asked at each Send; an answer given here completes the request at the next Poll.
  using Responder = std::function<std::optional<HttpResult>(const HttpRequestInfo& request)>;

  HttpRequestId Send(HttpRequestInfo request, HttpCallbacks callbacks) override;
  bool Abort(HttpRequestId id) override;
  std::optional<HttpProgress> Progress(HttpRequestId id) const override;
  void Poll() override;
  size_t PendingCount() const override { return pending_.size(); }

  void SetResponder(Responder responder) { responder_ = std::move(responder); }

  // Completes a running request at the next Poll. False when it is not running.
  bool Respond(HttpRequestId id, HttpResult result);
  bool RespondStatus(HttpRequestId id, long code, std::string body, HttpHeaders headers = {});
  bool FailConnection(HttpRequestId id, std::string error);

  // Every request ever sent, in order.
  const std::vector<Sent>& sent() const { return sent_; }
  const Sent& last() const { return sent_.back(); }
  // Completions run so far.
  int completions() const { return completions_; }

  static HttpResult Answer(long code, std::string body, HttpHeaders headers = {});

 private:
  struct Pending {
    HttpCallbacks callbacks;
    std::optional<HttpResult> answer;
    int64_t bodyBytes = 0;
  };
  std::map<HttpRequestId, Pending> pending_;
  std::deque<HttpRequestId> answered_;
  std::vector<Sent> sent_;
  Responder responder_;
  HttpRequestId nextId_ = 1;
  int completions_ = 0;
};

}  // namespace engine::net
