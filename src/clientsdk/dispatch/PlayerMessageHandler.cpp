/*
 * Takes the message list that arrives as a SyncPlayerMessage command and hands it out in three
 * rounds: the whole list to the all-messages handlers, then the matching messages to the handlers
 * of each category, then those to the handlers of each (category, type) pair. One message can thus
 * reach handlers in all three rounds. Matches are passed as one list in their original order, and
 * a handler with no match is not called.
 */
#include "clientsdk/dispatch/PlayerMessageHandler.h"

#include <algorithm>

#include "clientsdk/dispatch/MessageHandler.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

namespace {

// Removes the last registration equal to the handler; true when the list is empty afterwards.
bool RemoveLast(std::vector<PlayerMessageHandler::OnRecivePlayerMessage>& list,
                const PlayerMessageHandler::OnRecivePlayerMessage& handler) {
  auto found = std::find(list.rbegin(), list.rend(), handler);
  // An unknown handler removes nothing, but the result still reports whether the list is empty,
  // which the Unregister methods use to drop the map entry.
  if (found != list.rend()) list.erase(std::next(found).base());
  return list.empty();
}

// The handlers are taken by value, so one of them may subscribe or unsubscribe during the loop. A
// handler removed that way is still called for the current list.
void Call(std::vector<PlayerMessageHandler::OnRecivePlayerMessage> handlers, const PlayerMessageList& messages) {
  for (const auto& handler : handlers) handler(messages);
}

}  // namespace

PlayerMessageHandler& PlayerMessageHandler::Instance() {
  // MessageHandler keeps a pointer to the object, so it is never deleted.
  static PlayerMessageHandler* instance = [] {
    auto* created = new PlayerMessageHandler();
    MessageHandler::Instance().Register(RemoteServiceMessageCommandConst::SyncPlayerMessage,
                                        MessageHandler::OnReciveMessage(created, &PlayerMessageHandler::OnHandleMessage));
    return created;
  }();
  return *instance;
}

void PlayerMessageHandler::SubscribeAllMessages(OnRecivePlayerMessage handler) {
  AllMessagesHandler.push_back(std::move(handler));
}

void PlayerMessageHandler::UnsubscribeAllMessages(const OnRecivePlayerMessage& handler) {
  RemoveLast(AllMessagesHandler, handler);
}

void PlayerMessageHandler::Register(Category category, OnRecivePlayerMessage handler) {
  categoryHandlers[category].push_back(std::move(handler));
}

void PlayerMessageHandler::Register(Category category, const std::string& type, OnRecivePlayerMessage handler) {
  categoryAndTypeHandlers.InternalDictionary()[{category, type}].push_back(std::move(handler));
}

void PlayerMessageHandler::Unregister(Category category, const OnRecivePlayerMessage& handler) {
  auto it = categoryHandlers.find(category);
  if (it != categoryHandlers.end() && RemoveLast(it->second, handler)) categoryHandlers.erase(it);
}

void PlayerMessageHandler::Unregister(Category category, const std::string& type, const OnRecivePlayerMessage& handler) {
  auto& map = categoryAndTypeHandlers.InternalDictionary();
  auto it = map.find({category, type});
  if (it != map.end() && RemoveLast(it->second, handler)) map.erase(it);
}

void PlayerMessageHandler::OnHandleMessage(const std::string&, const std::any& data) {
  // The pointer form of any_cast gives null for another type instead of throwing. The type must
  // match exactly: a shared_ptr to such a list would not be accepted.
  const PlayerMessageList* messages = std::any_cast<PlayerMessageList>(&data);
  if (!messages) return;

  // Categories read once; a message of no known category reaches no category
  // handler, and the others of the list still reach theirs.
  std::vector<std::pair<std::shared_ptr<PlayerMessage>, Category>> categorized;
  for (const auto& message : *messages) {
    if (!message) continue;
    Category category{};
    if (PlayerMessageActionClient::TryParseCategory(message->msgCategory, category))
      categorized.emplace_back(message, category);
    else
      ShareLog::Instance().Error("PlayerMessage " + message->msgId.value_or(std::string()) +
                                 " has an unknown category: " + message->msgCategory.value_or(std::string("(none)")));
  }

  // These handlers get the list as it came, so they must expect null entries, which the later
  // rounds leave out.
  if (!AllMessagesHandler.empty()) Call(AllMessagesHandler, *messages);

  // Snapshots: a handler may change the registrations while the list is dispatched.
  auto byCategory = categoryHandlers;
  // The copy was made after the first round, so a category handler registered by an all-messages
  // handler already counts for this list.
  for (const auto& [category, handlers] : byCategory) {
    PlayerMessageList selected;
    for (const auto& [message, c] : categorized)
      if (c == category) selected.push_back(message);
    if (!selected.empty()) Call(handlers, selected);
  }
  auto byCategoryAndType = categoryAndTypeHandlers.InternalDictionary();
  for (const auto& [key, handlers] : byCategoryAndType) {
    PlayerMessageList selected;
    // For two messages of one category with the types "a" and "b", a handler for that category and
    // "a" gets a list of one, while the category's own handler got both.
    for (const auto& [message, c] : categorized)
      if (c == key.first && message->msgType == key.second) selected.push_back(message);
    if (!selected.empty()) Call(handlers, selected);
  }
}

}  // namespace Kestrix::ClientSDK
