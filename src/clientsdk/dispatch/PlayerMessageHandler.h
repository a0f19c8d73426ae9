#pragma once
#include <any>
#include <map>
#include <string>
#include <vector>

#include "clientsdk/dispatch/MessageDelegate.h"
#include "clientsdk/clients/PlayerMessageActionClient.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/util/helpers/TwoKeyDictionary.h"

namespace Kestrix::ClientSDK {

// Dispatches the synced message lists ("SyncPlayerMessage") by message
// category and by (category, type). Created on first use; it registers with
// MessageHandler at its creation.
class PlayerMessageHandler {
 public:
  using OnRecivePlayerMessage = MessageDelegate<const PlayerMessageList& /*messages*/>;
  using Category = Kestrix::BaseGame::PlayerMessageCategory;

  static PlayerMessageHandler& Instance();

  // The whole list, before the category handlers.
  void SubscribeAllMessages(OnRecivePlayerMessage handler);
  void UnsubscribeAllMessages(const OnRecivePlayerMessage& handler);

  void Register(Category category, OnRecivePlayerMessage handler);
  void Register(Category category, const std::string& type, OnRecivePlayerMessage handler);
  // The key goes when its last handler does.
  void Unregister(Category category, const OnRecivePlayerMessage& handler);
  void Unregister(Category category, const std::string& type, const OnRecivePlayerMessage& handler);

  // A body that is not a list of messages is not dispatched. A message whose
  // category is not a member is logged and reaches only the all-messages handlers.
  void OnHandleMessage(const std::string& messageType, const std::any& data);

 private:
  PlayerMessageHandler() = default;

  std::vector<OnRecivePlayerMessage> AllMessagesHandler;
  std::map<Category, std::vector<OnRecivePlayerMessage>> categoryHandlers;
  Framework::Utils::TwoKeyDictionary<Category, std::string, std::vector<OnRecivePlayerMessage>> categoryAndTypeHandlers;
};

}  // namespace Kestrix::ClientSDK
