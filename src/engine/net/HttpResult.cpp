/*
 * Looks up received headers by name and tells from them whether the body is gzip.
 */
#include "engine/net/HttpResult.h"

#include <strings.h>

namespace engine::net {

const std::string* HttpResult::FindHeader(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Sizes must match first, or strncasecmp would accept a mere prefix.
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) {
      return &value;
    }
  }
  return nullptr;
}

bool HttpResult::IsGzipEncoded() const {
  const std::string* encoding = FindHeader("Content-Encoding");
  return encoding != nullptr && *encoding == "gzip";
}

}  // namespace engine::net
