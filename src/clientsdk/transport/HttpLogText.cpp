#include "clientsdk/transport/HttpLogText.h"

#include <array>
#include <cctype>
#include <exception>

#include "engine/json/JsonRedaction.h"

namespace Kestrix::ClientSDK {

namespace {

// Matched inside the key, lower-cased and without '_' or '-', so "session_id",
// "SessionId", "social_token" and "DevideId" are all caught.
constexpr std::array<std::string_view, 8> kSecretParts = {
    "sessionid", "token", "deviceid", "devideid", "receipt", "purchasedata", "originaljson", "signature",
};

bool IsSecretKey(const std::string& key) {
  std::string folded;
  for (char c : key) {
    if (c == '_' || c == '-') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (std::string_view part : kSecretParts) {
    if (folded.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::string HttpLogText::Redact(std::string_view body) {
  try {
    return engine::json::RedactJsonValues(body, IsSecretKey);
  } catch (const std::exception&) {
    return "<" + std::to_string(body.size()) + " bytes, not JSON>";
  }
}

}  // namespace Kestrix::ClientSDK
