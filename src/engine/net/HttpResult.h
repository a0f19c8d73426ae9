#pragma once
#include <string>
#include <string_view>

#include "engine/net/HttpRequestInfo.h"

namespace engine::net {

// How a request ended. The body is the bytes as received: never unzipped.
struct HttpResult {
  // The transfer failed (no connection, time-out, abort, refused set-up);
  // the response code and headers may then be missing.
  bool isNetworkError = false;
  bool aborted = false;
  // Empty when the transfer went through with a status below 400; the status
  // line for a status of 400 or more; the failure for a network error.
  std::string error;
  long responseCode = 0;
  HttpHeaders headers;
  std::string body;

  // Names compare without regard to letter case, as HTTP wants; the first match wins.
  const std::string* FindHeader(std::string_view name) const;
  // The answer says "Content-Encoding: gzip", the value exactly so.
  bool IsGzipEncoded() const;
};

}  // namespace engine::net
