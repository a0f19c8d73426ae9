/*
 * Request without parameters; its JSON holds just the type name under s_t.
 */
#pragma once
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class KestrixShopRefreshPromotionPacks2Action : public BaseAction {};

}  // namespace Kestrix::BaseGame
