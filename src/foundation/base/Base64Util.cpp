/*
 * Wraps the engine's Base64 routines and turns their empty result for bad input into an exception.
 */
#include "foundation/base/Base64Util.h"

#include <stdexcept>

#include "engine/crypto/Digest.h"

namespace Kestrix::BaseGame {

std::string Base64Util::Encode(std::string_view sourceString) {
  return engine::crypto::Base64Encode(sourceString);
}

std::string Base64Util::Decode(std::string_view sourceCode) {
  auto decoded = engine::crypto::Base64Decode(sourceCode);
  // Checked before the dereference below, so a caller never mistakes failed input for an empty
  // text.
  if (!decoded) throw std::invalid_argument("The input is not a valid Base64 text");
  return *std::move(decoded);
}

}  // namespace Kestrix::BaseGame
