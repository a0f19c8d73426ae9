/*
 * Subscription action that carries the same three shared purchase records as IapRedeemAction plus
 * four optional strings.
 */
#pragma once
#include <memory>
#include <string>

#include "foundation/IapOneData.h"
#include "foundation/IapStoreProduct.h"
#include "foundation/IapTessaroReceipt.h"
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class IapSubscribeAction : public BaseAction {
 public:
  std::shared_ptr<IapOneData> OneData;
  std::shared_ptr<IapTessaroReceipt> TessaroReceipt;
  std::shared_ptr<IapStoreProduct> StoreProduct;
  // These strings start as none, which differs from an empty string; Price is text, not a number.
  Nullable<std::string> Store;
  Nullable<std::string> DeviceId;
  Nullable<std::string> Price;
  Nullable<std::string> Generation;
};

}  // namespace Kestrix::BaseGame
