/*
 * A BaseAction subclass without parameters; the request is its type alone.
 */
#pragma once
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class RefreshPlayerTagsAction : public BaseAction {};

}  // namespace Kestrix::BaseGame
