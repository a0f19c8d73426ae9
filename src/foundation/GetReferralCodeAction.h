/*
 * A BaseAction subclass without members; its class alone identifies the request.
 */
#pragma once
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class GetReferralCodeAction : public BaseAction {};

}  // namespace Kestrix::BaseGame
