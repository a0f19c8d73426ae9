#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapStoreProduct.h"
#include "foundation/iap/IapTessaroReceipt.h"
#include "foundation/messages/PlayerMessageItemDTO.h"

namespace Kestrix::BaseGame {

// What a redeem grants: (profileId, oneData, tessaroReceipt, storeProduct) to the
// player-message items. Nothing installs one in this program.
using IapActionRedeemHandleDelegate = std::function<Nullable<std::vector<std::shared_ptr<PlayerMessageItemDTO>>>(
    const Nullable<std::string>& profileId, const std::shared_ptr<IapOneData>& oneData,
    const std::shared_ptr<IapTessaroReceipt>& tessaroReceipt, const std::shared_ptr<IapStoreProduct>& storeProduct)>;

}  // namespace Kestrix::BaseGame
