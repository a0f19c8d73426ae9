#pragma once
#include <string>
#include <utility>

#include "foundation/messages/PlayerMessageCategory.h"

namespace LnF::ReplayActionHandlers {

// The key of a message handler class: the messages of this category and type.
class MessageHandlerClassAttribute {
 public:
  MessageHandlerClassAttribute(Kestrix::BaseGame::PlayerMessageCategory category, std::string type)
      : MsgCategory(category), MsgType(std::move(type)) {}

  Kestrix::BaseGame::PlayerMessageCategory MsgCategory;
  std::string MsgType;
};

}  // namespace LnF::ReplayActionHandlers
