#pragma once
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// Base of the game's tracker contents; they travel with their class name.
class SerializableTrackerContent : public SerializableDataBase {};

}  // namespace Kestrix::BaseGame
