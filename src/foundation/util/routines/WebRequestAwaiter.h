#pragma once
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "foundation/util/routines/IWebRequestOperation.h"

namespace Framework::Utils {

// Lets asynchronous code wait for a web request: the continuation given to
// OnCompleted runs when the request completes.
class WebRequestAwaiter {
 public:
  explicit WebRequestAwaiter(std::shared_ptr<IWebRequestOperation> asyncOp);
  ~WebRequestAwaiter();
  WebRequestAwaiter(const WebRequestAwaiter&) = delete;
  WebRequestAwaiter& operator=(const WebRequestAwaiter&) = delete;

  bool IsCompleted() const;
  void GetResult() const {}
  // Replaces an earlier continuation.
  void OnCompleted(std::function<void()> continuation);

 private:
  void OnRequestCompleted();

  std::shared_ptr<IWebRequestOperation> asyncOp;
  std::function<void()> continuation;
  engine::Event<>::Token subscription_ = 0;
};

}  // namespace Framework::Utils
