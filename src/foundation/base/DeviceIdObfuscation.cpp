/*
 * Derives the device hash by passing id and key, in that order, to Sha256Signature.
 */
#include "foundation/base/DeviceIdObfuscation.h"

#include "foundation/base/Sha256Signature.h"

namespace Kestrix::BaseGame {

std::string DeviceIdObfuscation::Generate(std::string_view deviceId, std::string_view key) {
  return Sha256Signature::GenerateSignature(deviceId, key);
}

}  // namespace Kestrix::BaseGame
