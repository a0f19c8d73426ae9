/*
 * Record holding a list of subscription transaction updates.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/IapSubscriptionTransactionUpdate.h"
#include "foundation/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class IapGetNewSubscriptionTransactionResponse : public SerializableDataBase {
 public:
  // Starts as an empty list rather than none, so a fresh response can be iterated without a none
  // check.
  Nullable<std::vector<std::shared_ptr<IapSubscriptionTransactionUpdate>>> Transactions =
      std::vector<std::shared_ptr<IapSubscriptionTransactionUpdate>>();
};

}  // namespace Kestrix::BaseGame
