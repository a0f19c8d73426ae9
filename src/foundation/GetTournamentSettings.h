/*
 * A BaseAction subclass that carries no parameters beyond its base.
 */
#pragma once
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class GetTournamentSettings : public BaseAction {};

}  // namespace Kestrix::BaseGame
