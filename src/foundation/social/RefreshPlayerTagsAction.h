/*
 * Request without arguments; it writes its type name and nothing else.
 */
#pragma once
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class RefreshPlayerTagsAction : public BaseAction {};

}  // namespace Kestrix::BaseGame
