#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/net/HttpResult.h"

namespace engine::net {

// All called on the main thread from Poll. onData sees the body bytes that came
// since its last call; onContentLength is called once, when the answer's headers
// announce a length; onComplete is called exactly once per request. Each may be empty.
struct HttpCallbacks {
  std::function<void(std::string_view chunk)> onData;
  std::function<void(int64_t length)> onContentLength;
  std::function<void(const HttpResult& result)> onComplete;
};

}  // namespace engine::net
