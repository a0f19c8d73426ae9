/*
 * Joins a subscription update and a player message in one reply; both pointers are null until set.
 */
#pragma once
#include <memory>

#include "foundation/iap/IapSubscriptionTransactionUpdate.h"
#include "foundation/messages/PlayerMessage.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class IapSubscribeActionResult : public SerializableDataBase {
 public:
  std::shared_ptr<IapSubscriptionTransactionUpdate> TransactionUpdate;
  std::shared_ptr<PlayerMessage> Message;
};

}  // namespace Kestrix::BaseGame
