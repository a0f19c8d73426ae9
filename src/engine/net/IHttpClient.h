#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/net/HttpCallbacks.h"
#include "engine/net/HttpProgress.h"
#include "engine/net/HttpRequestInfo.h"

namespace engine::net {

// Names one request; 0 names none.
using HttpRequestId = uint64_t;

// The engine's HTTP client. Everything happens on the main thread: Send and
// Abort return at once, and the frame loop's owner calls Poll once per frame,
// which moves the transfers on and runs the callbacks. Every request sent, also
// one refused while being set up or aborted, completes exactly once, in a Poll
// after the Send. Destroying the client drops unfinished requests without callbacks.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  virtual HttpRequestId Send(HttpRequestInfo request, HttpCallbacks callbacks) = 0;
  // The request completes as an aborted network error at the next Poll. False
  // when it is not running (unknown, done or aborted already).
  virtual bool Abort(HttpRequestId id) = 0;
  // None once the request has completed, or for an unknown id.
  virtual std::optional<HttpProgress> Progress(HttpRequestId id) const = 0;
  virtual void Poll() = 0;
  // Requests sent and not yet completed.
  virtual size_t PendingCount() const = 0;
};

}  // namespace engine::net
