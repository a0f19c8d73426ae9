#pragma once
#include <cstdint>

namespace Kestrix::ClientSDK {

// The HTTP layer's own outcome, translated before it reaches the remote service.
enum class HttpRequestErrorCode : int32_t {
  NoError = 0,
  ConnectionFailed = 1,
  StatusError = 2,
  ReponseCorrupt = 3,
};

}  // namespace Kestrix::ClientSDK
