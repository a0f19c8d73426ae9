#pragma once
#include <memory>

#include "foundation/messages/PlayerMessage.h"
#include "foundation/records/SerializableDataBase.h"

namespace LnF::Actions {

class InputReferralCodeResult : public Kestrix::BaseGame::SerializableDataBase {
 public:
  bool Result = false;  // "result": the code was accepted
  // "reward_message": the mail to claim for an accepted code.
  std::shared_ptr<Kestrix::BaseGame::PlayerMessage> RewardMessage;
};

}  // namespace LnF::Actions
