/*
 * Gives one name to both the record-field base and Name.
 */
#include "foundation/config/GameConfigItemAttribute.h"

namespace Kestrix::BaseGame {

// The base is built first, so it takes a copy before name is moved.
GameConfigItemAttribute::GameConfigItemAttribute(std::string name)
    : SerializableDataFieldAttribute(name), Name(std::move(name)) {}

}  // namespace Kestrix::BaseGame
