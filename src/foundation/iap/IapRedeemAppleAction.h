#pragma once
#include <memory>
#include <string>

#include "foundation/actions/BaseAction.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapStoreProduct.h"

namespace Kestrix::BaseGame {

class IapRedeemAppleAction : public BaseAction {
 public:
  // Text for log lines, with the proof of purchase hidden; never log the record text.
  std::string ToLogString() const;

  std::shared_ptr<IapOneData> OneData;
  std::shared_ptr<IapStoreProduct> StoreProduct;
};

}  // namespace Kestrix::BaseGame
