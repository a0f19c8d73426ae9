#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/iap/IapSubscriptionTransaction.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// One subscription product, with at most one transaction per store.
class IapSubscription : public SerializableDataBase {
 public:
  Nullable<std::string> BundleId;
  Nullable<std::vector<std::shared_ptr<IapSubscriptionTransaction>>> Transactions =
      std::vector<std::shared_ptr<IapSubscriptionTransaction>>();
};

}  // namespace Kestrix::BaseGame
