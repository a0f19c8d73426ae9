/*
 * A parameterless BaseAction subclass, told apart from other actions by its type.
 */
#pragma once
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class IapGetNewSubscriptionTransactionAction : public BaseAction {};

}  // namespace Kestrix::BaseGame
