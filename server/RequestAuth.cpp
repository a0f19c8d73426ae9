#include "server/RequestAuth.h"

#include <openssl/crypto.h>

#include <charconv>

#include "engine/crypto/Digest.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/CoreActionExceptionCode.h"
#include "foundation/base/DeviceIdObfuscation.h"
#include "foundation/base/Md5Signature.h"
#include "foundation/errors/SessionServiceExceptionCode.h"

namespace LnF::Server {

using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::CoreActionExceptionCode;
using Kestrix::BaseGame::SessionServiceExceptionCode;

namespace {

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

[[noreturn]] void Refuse(int32_t code, const std::string& message) { throw BaseActionException(code, message); }

}  // namespace

std::string RequestAuth::Sign(std::string_view body, std::string_view salt) {
  std::string signed_(body);
  signed_.append(salt);
  return Kestrix::BaseGame::Md5Signature::GenerateMd5(signed_);
}

bool RequestAuth::VerifySignature(std::string_view body, std::string_view salt, std::string_view signature) {
  return SameText(Sign(body, salt), signature);
}

LoginToken RequestAuth::VerifyLoginToken(std::string_view header, std::string_view deviceIdKey) {
  if (header.empty())
    Refuse(static_cast<int32_t>(CoreActionExceptionCode::RequireLoginToken), "The login requires a login token");
  auto decoded = engine::crypto::Base64Decode(header);
  if (!decoded) Refuse(static_cast<int32_t>(CoreActionExceptionCode::LoginTokenBroken), "The login token is not Base64");
  const std::string& text = *decoded;
  // The device id may itself hold colons; the platform ends at the first and
  // the hash, hexadecimal, begins after the last.
  size_t first = text.find(':');
  size_t last = text.rfind(':');
  if (first == std::string::npos || last == first)
    Refuse(static_cast<int32_t>(CoreActionExceptionCode::LoginTokenBroken), "The login token is malformed");
  std::string_view platformText(text.data(), first);
  LoginToken token;
  auto [end, ec] = std::from_chars(platformText.data(), platformText.data() + platformText.size(), token.platform);
  if (ec != std::errc() || end != platformText.data() + platformText.size() || platformText.empty())
    Refuse(static_cast<int32_t>(CoreActionExceptionCode::LoginTokenBroken), "The login token's platform is not a number");
  token.deviceId = text.substr(first + 1, last - first - 1);
  std::string_view hash(text.data() + last + 1, text.size() - last - 1);
  if (token.deviceId.empty())
    Refuse(static_cast<int32_t>(SessionServiceExceptionCode::LoginRequireDeviceIdError), "The login requires a device id");
  // Platforms of the game: Any 1 to WeChat 7.
  if (token.platform < 1 || token.platform > 7)
    Refuse(static_cast<int32_t>(CoreActionExceptionCode::InvalidDevicePlatform),
           "Unknown device platform " + std::to_string(token.platform));
  if (!SameText(Kestrix::BaseGame::DeviceIdObfuscation::Generate(token.deviceId, deviceIdKey), hash))
    Refuse(static_cast<int32_t>(SessionServiceExceptionCode::LoginTokenInvalid), "The login token does not match");
  return token;
}

std::string RequestAuth::MakeLoginToken(int32_t platform, std::string_view deviceId, std::string_view deviceIdKey) {
  std::string text = std::to_string(platform) + ":" + std::string(deviceId) + ":" +
                     Kestrix::BaseGame::DeviceIdObfuscation::Generate(deviceId, deviceIdKey);
  return engine::crypto::Base64Encode(text);
}

}  // namespace LnF::Server
