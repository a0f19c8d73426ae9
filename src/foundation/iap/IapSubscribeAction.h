#pragma once
#include <memory>
#include <string>

#include "foundation/actions/BaseAction.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapStoreProduct.h"
#include "foundation/iap/IapTessaroReceipt.h"

namespace Kestrix::BaseGame {

class IapSubscribeAction : public BaseAction {
 public:
  // Text for log lines, with the proof of purchase hidden; never log the record text.
  std::string ToLogString() const;

  std::shared_ptr<IapOneData> OneData;
  std::shared_ptr<IapTessaroReceipt> TessaroReceipt;
  std::shared_ptr<IapStoreProduct> StoreProduct;
  Nullable<std::string> Store;
  Nullable<std::string> DeviceId;
  Nullable<std::string> Price;
  Nullable<std::string> Generation;
};

}  // namespace Kestrix::BaseGame
