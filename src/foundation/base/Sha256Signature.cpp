/*
 * Both methods hand over to the engine's crypto helpers; GenerateSignature takes the text first,
 * HmacSha256Hex the key first.
 */
#include "foundation/base/Sha256Signature.h"

#include "engine/crypto/Digest.h"

namespace Kestrix::BaseGame {

std::string Sha256Signature::GenerateSignature(std::string_view input, std::string_view key) {
  return engine::crypto::HmacSha256Hex(key, input);
}

std::string Sha256Signature::ByteArrayToHex(std::string_view hash) { return engine::crypto::ToHex(hash); }

}  // namespace Kestrix::BaseGame
