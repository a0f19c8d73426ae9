/*
 * Forwards hashing to the engine's digest functions and supplies the default signing key from the
 * current DeploymentSettings on each call.
 */
#include "foundation/base/Md5Signature.h"

#include <stdexcept>

#include "engine/crypto/Digest.h"
#include "foundation/base/DeploymentSettings.h"

namespace Kestrix::BaseGame {

std::string Md5Signature::DEFAULT_HMAC_KEY() {
  auto settings = DeploymentSettings::Current();
  if (!settings) {
    throw std::logic_error(
        "Md5Signature: no deployment settings installed, the configuration signature key is unknown");
  }
  // Returned by value, because the settings object may be released once the local pointer goes.
  return settings->ConfigSignatureKey();
}

std::string Md5Signature::GenerateMd5(std::string_view input) { return engine::crypto::Md5Hex(input); }

std::string Md5Signature::GenerateSignature(std::string_view input) {
  // The temporary key lives until the call returns, so the string_view of it stays valid.
  return GenerateSignature(input, DEFAULT_HMAC_KEY());
}

std::string Md5Signature::GenerateSignature(std::string_view input, std::string_view key) {
  // The engine takes the key first, the reverse of this method's order.
  return engine::crypto::HmacMd5Hex(key, input);
}

std::string Md5Signature::ByteArrayToHex(std::string_view hash) { return engine::crypto::ToHex(hash); }

}  // namespace Kestrix::BaseGame
