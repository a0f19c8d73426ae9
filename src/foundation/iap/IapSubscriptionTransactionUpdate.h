#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/iap/IapSubscriptionTransaction.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// One numbered update handed out by the server; travels as "IapNewSubscriptionTransaction".
class IapSubscriptionTransactionUpdate : public SerializableDataBase {
 public:
  int64_t Revision = 0;
  Nullable<std::string> BundleId;
  std::shared_ptr<IapSubscriptionTransaction> Transaction;
};

}  // namespace Kestrix::BaseGame
