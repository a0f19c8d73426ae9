/*
 * Builds the message by appending the unknown proxy key to a fixed text.
 */
#include "foundation/world/InvalidPlayerDataProxyTypeException.h"

namespace Kestrix::BaseGame {

InvalidPlayerDataProxyTypeException::InvalidPlayerDataProxyTypeException(const std::string& type)
    : std::runtime_error("PlayerDataProxy type registration not found for: " + type) {}

}  // namespace Kestrix::BaseGame
