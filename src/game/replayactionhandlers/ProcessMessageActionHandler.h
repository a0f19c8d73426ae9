#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/actions/ReplayAction.h"
#include "game/replayactionhandlers/ItemHandler.h"
#include "game/replayactionhandlers/MessageHandler.h"
#include "game/replayactionhandlers/MessageHandlerRegistration.h"

namespace LnF::ReplayActionHandlers {

// ProcessMessageAction: finds the message handler of the message's category
// and type, which grants the attached items through the item handlers.
class ProcessMessageActionHandler final {
 public:
  using MessageKey = std::pair<Kestrix::BaseGame::PlayerMessageCategory, std::string>;
  struct Registries {
    std::map<MessageKey, std::shared_ptr<MessageHandler>> messageHandlers;
    std::map<int32_t, std::shared_ptr<ItemHandler>> itemHandlers;
  };
  using AfterItem = std::function<void(ItemHandler&, const Kestrix::BaseGame::PlayerMessageItemDTO&)>;

  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);

  // Refuses (0x150003) on the first item without a handler, before any item
  // is granted, so a refused claim leaves the player data as it was. Then
  // grants the items in order, calls afterItem after each and saves once. No
  // items: nothing happens, nothing is saved.
  static void ClaimItems(Kestrix::BaseGame::HandlerContext& context, Kestrix::BaseGame::ProcessMessageAction& action,
                         const AfterItem& afterItem = nullptr);
  // The check of ClaimItems alone.
  static void CheckItems(const Kestrix::BaseGame::ProcessMessageAction& action);

  // Null when absent.
  static std::shared_ptr<MessageHandler> GetMessageHandler(Kestrix::BaseGame::PlayerMessageCategory category,
                                                           const std::string& messageType);
  static std::shared_ptr<ItemHandler> GetItemHandler(int32_t itemId);

  // One instance of each class under its key(s), message handlers first.
  // Throws std::logic_error for a key served by two classes.
  static Registries BuildRegistries(const std::vector<MessageHandlerDeclaration>& messageHandlers,
                                    const std::vector<ItemHandlerDeclaration>& itemHandlers);

  // The waves of the item claims, shared by every item handler. A none
  // property is left out of its wave.
  static void CompensationReceivedTrack(Kestrix::BaseGame::HandlerContext& context, int32_t itemId, int32_t amount,
                                        int64_t current);
  static void IAPReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                               const Kestrix::BaseGame::Nullable<std::string>& transactionId,
                               const Kestrix::BaseGame::Nullable<std::string>& bundleId, int32_t itemId, int32_t amount,
                               int64_t current);
  static void EnterReferCodeReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                          const Kestrix::BaseGame::Nullable<std::string>& code, int32_t itemId,
                                          int32_t amount);

 private:
  // Built from the registered classes on first use.
  static const Registries& Instance();
};

}  // namespace LnF::ReplayActionHandlers
