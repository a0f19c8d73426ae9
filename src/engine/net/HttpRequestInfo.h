#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

enum class HttpMethod { Get, Post };

// Header lines in the order they are sent or were received.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What to send. Headers go out in their order; an empty value is sent as an
// empty header, not dropped.
struct HttpRequestInfo {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  // Upload bytes of a POST; ignored for GET.
  std::string body;
  // Content type of the upload; empty sends none.
  std::string contentType;
  HttpHeaders headers;
  // Whole transfer limit in seconds; 0 sets none.
  int timeoutSeconds = 0;
};

}  // namespace engine::net
