/*
 * One action that claims several player messages, each described by its own ProcessMessageDTO.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/actions/BaseAction.h"
#include "foundation/messages/ProcessMessageDTO.h"

namespace Kestrix::BaseGame {

class ProcessBatchMessagesAction : public BaseAction {
 public:
  Nullable<std::vector<std::shared_ptr<ProcessMessageDTO>>> messages;
};

}  // namespace Kestrix::BaseGame
