#pragma once
#include <string>
#include <string_view>

namespace Kestrix::ClientSDK {

// Request and answer bodies as they may appear in a debug log line: JSON with
// the values of session ids, tokens, device ids, receipts and signatures
// replaced by "<redacted>"; anything that is not JSON is left out whole.
class HttpLogText {
 public:
  static std::string Redact(std::string_view body);
};

}  // namespace Kestrix::ClientSDK
