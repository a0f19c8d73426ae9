/*
 * Request without parameters, identified in the JSON by its type name alone.
 */
#pragma once
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class GetTournamentSettings : public BaseAction {};

}  // namespace Kestrix::BaseGame
