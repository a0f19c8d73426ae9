#pragma once
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// Extra data a server may attach to an answer; the client reads none.
class ActionResponseHitchhiker : public SerializableDataBase {};

}  // namespace Kestrix::BaseGame
