#include "foundation/util/routines/WebRequestAwaiter.h"

#include <stdexcept>
#include <utility>

namespace Framework::Utils {

WebRequestAwaiter::WebRequestAwaiter(std::shared_ptr<IWebRequestOperation> op) : asyncOp(std::move(op)) {
  if (!asyncOp) throw std::invalid_argument("WebRequestAwaiter needs a request");
  subscription_ = asyncOp->completed().Add([this] { OnRequestCompleted(); });
}

// The operation may outlive the awaiter; it must not call back into a dead one.
WebRequestAwaiter::~WebRequestAwaiter() { asyncOp->completed().Remove(subscription_); }

bool WebRequestAwaiter::IsCompleted() const { return asyncOp->isDone(); }

void WebRequestAwaiter::OnCompleted(std::function<void()> next) { continuation = std::move(next); }

void WebRequestAwaiter::OnRequestCompleted() {
  if (continuation) continuation();
}

}  // namespace Framework::Utils
