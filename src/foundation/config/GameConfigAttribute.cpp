/*
 * Builds a configuration class descriptor, passing the class name to the base and keeping the key.
 */
#include "foundation/config/GameConfigAttribute.h"

namespace Kestrix::BaseGame {

GameConfigAttribute::GameConfigAttribute(Nullable<std::string> configKey, Nullable<std::string> className)
    : SerializableDataClassAttribute(std::move(className)), ConfigKey(std::move(configKey)) {}

}  // namespace Kestrix::BaseGame
