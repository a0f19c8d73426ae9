/*
 * A request without parameters; its type alone says what is wanted.
 */
#pragma once
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class IapGetNewSubscriptionTransactionAction : public BaseAction {};

}  // namespace Kestrix::BaseGame
