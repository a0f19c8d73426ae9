/*
 * Request without parameters; nothing but its type name goes into the JSON.
 */
#pragma once
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class GetReferralCodeAction : public BaseAction {};

}  // namespace Kestrix::BaseGame
