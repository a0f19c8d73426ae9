/*
 * Result record that pairs a subscription transaction update with a player message; either pointer
 * may be null, as both start that way.
 */
#pragma once
#include <memory>

#include "foundation/IapSubscriptionTransactionUpdate.h"
#include "foundation/PlayerMessage.h"
#include "foundation/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class IapSubscribeActionResult : public SerializableDataBase {
 public:
  std::shared_ptr<IapSubscriptionTransactionUpdate> TransactionUpdate;
  std::shared_ptr<PlayerMessage> Message;
};

}  // namespace Kestrix::BaseGame
