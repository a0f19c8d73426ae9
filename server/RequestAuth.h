#pragma once
// Checks of what a client proves with its requests: the body signature
// ("s-sig") and the login token ("s-ltoken2"), both keyed by the deployment
// settings the client and the server share.
#include <cstdint>
#include <string>
#include <string_view>

namespace LnF::Server {

struct LoginToken {
  int32_t platform = 0;
  std::string deviceId;
};

class RequestAuth {
 public:
  // Lower-case hex MD5 of the body followed by the salt.
  static std::string Sign(std::string_view body, std::string_view salt);
  // Compares in constant time; an absent or malformed signature is false.
  static bool VerifySignature(std::string_view body, std::string_view salt, std::string_view signature);

  // Base64 of "platform:deviceId:hash", the hash the lower-case hex
  // HMAC-SHA256 of the device id under the device-id key. Throws
  // BaseActionException: 0x100B without a token, 0x100D for one that is not
  // of that form, 0x6005 for an empty device id, 0x100A for a platform the
  // game does not have, 0x6013 when the hash does not match.
  static LoginToken VerifyLoginToken(std::string_view header, std::string_view deviceIdKey);
  // What a client sends, for tests and tools.
  static std::string MakeLoginToken(int32_t platform, std::string_view deviceId, std::string_view deviceIdKey);
};

}  // namespace LnF::Server
