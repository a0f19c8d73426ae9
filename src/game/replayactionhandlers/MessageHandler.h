#pragma once
#include "foundation/replay/HandlerContext.h"
#include "foundation/messages/ProcessMessageAction.h"

namespace LnF::ReplayActionHandlers {

// Applies one kind of player message (a category and a type); registered
// with LNF_MESSAGE_HANDLER.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual void Handle(Kestrix::BaseGame::HandlerContext& context, Kestrix::BaseGame::ProcessMessageAction& action) = 0;
};

}  // namespace LnF::ReplayActionHandlers
