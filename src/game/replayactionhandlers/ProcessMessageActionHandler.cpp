/*
 * Routes a player message to the handler registered for its category and type, and gives those
 * handlers shared steps for granting and reporting items. Registration macros fill two declaration
 * lists during static initialization; the first lookup turns them into two maps that stay fixed
 * afterwards. A message passes from PreHandle to its MessageHandler, from there to ClaimItems if
 * items are to be granted, and per item to an ItemHandler, whose tracking methods come back here
 * to build the wave.
 */
#include "game/replayactionhandlers/ProcessMessageActionHandler.h"

#include <stdexcept>

#include "engine/text/Format.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/base/ShareLog.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActionHandlers {

using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::GameActionExceptionCode;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::PlayerMessageCategory;
using Kestrix::BaseGame::PlayerMessageItemDTO;
using Kestrix::BaseGame::ProcessMessageAction;
using LnF::ReplayActions::HandlerSupport;
using namespace LnF::Game::Exceptions;

// The list is created on the first call, since registrations run during static initialization of
// several source files, in an order C++ does not fix; a plain global could be used before it was
// constructed.
std::vector<MessageHandlerDeclaration>& HandlerClassDeclarations::MessageHandlers() {
  static std::vector<MessageHandlerDeclaration> list;
  return list;
}

std::vector<ItemHandlerDeclaration>& HandlerClassDeclarations::ItemHandlers() {
  static std::vector<ItemHandlerDeclaration> list;
  return list;
}

ProcessMessageActionHandler::Registries ProcessMessageActionHandler::BuildRegistries(
    const std::vector<MessageHandlerDeclaration>& messageHandlers,
    const std::vector<ItemHandlerDeclaration>& itemHandlers) {
  Registries registries;
  // Kept only to name both classes when two registrations claim the same key.
  std::map<MessageKey, std::string> messageOwners;
  for (const auto& d : messageHandlers) {
    MessageKey key{d.Attribute.MsgCategory, d.Attribute.MsgType};
    if (auto [owner, added] = messageOwners.emplace(key, d.ClassName); !added)
      throw std::logic_error("The message handlers " + owner->second + " and " + d.ClassName + " share the key (" +
                             Kestrix::BaseGame::EnumToString(key.first) + ", " + key.second + ")");
    // Moves the key, so it must come after the check, which still reads it.
    registries.messageHandlers.emplace(std::move(key), d.Create());
  }
  // Owner by declaration: an id listed twice by one class is harmless, an id
  // of two registrations (even of one class) is not.
  std::map<int32_t, size_t> itemOwners;
  for (size_t i = 0; i < itemHandlers.size(); ++i) {
    const auto& d = itemHandlers[i];
    // Created once per declaration, outside the id loop, so that all its ids share this instance.
    auto handler = d.Create();
    for (int32_t id : d.Attribute.ItemType) {
      // With ids 1 and 1 in one declaration the second emplace fails but the owner equals i, so it
      // passes; the same id in declarations 0 and 3 throws.
      if (auto [owner, added] = itemOwners.emplace(id, i); !added && owner->second != i)
        throw std::logic_error("The item id " + std::to_string(id) + " is served by " +
                               itemHandlers[owner->second].ClassName + " and " + d.ClassName);
      registries.itemHandlers.emplace(id, handler);
    }
  }
  return registries;
}

// Handlers registered after the first successful build are not picked up.
const ProcessMessageActionHandler::Registries& ProcessMessageActionHandler::Instance() {
  // A build that throws is tried again by the next action, which fails the same way.
  static const Registries registries =
      BuildRegistries(HandlerClassDeclarations::MessageHandlers(), HandlerClassDeclarations::ItemHandlers());
  return registries;
}

std::shared_ptr<MessageHandler> ProcessMessageActionHandler::GetMessageHandler(PlayerMessageCategory category,
                                                                               const std::string& messageType) {
  const auto& handlers = Instance().messageHandlers;
  auto it = handlers.find({category, messageType});
  return it == handlers.end() ? nullptr : it->second;
}

// Null means that no handler serves the id. OpenGachaHandler uses this to tell rewards from
// collectibles, so an unknown id must not throw here.
std::shared_ptr<ItemHandler> ProcessMessageActionHandler::GetItemHandler(int32_t itemId) {
  const auto& handlers = Instance().itemHandlers;
  auto it = handlers.find(itemId);
  return it == handlers.end() ? nullptr : it->second;
}

void ProcessMessageActionHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                            Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<ProcessMessageAction>(baseAction);

  PlayerMessageCategory category{};
  if (!action.messageCategory || !Kestrix::BaseGame::EnumFromString(*action.messageCategory, category))
    throw BaseActionException(static_cast<int32_t>(GameActionExceptionCode::InvalidMessageCategory),
                              "Unknown message category: " + action.messageCategory.value_or("(none)"));
  const std::string type = action.messageType.value_or("");
  // A missing type skips the lookup and is refused like an unregistered one.
  auto handler = action.messageType ? GetMessageHandler(category, type) : nullptr;
  if (!handler)
    throw GameError(CEC_ProcessMessage::UnknownMessageCategoryOrType, Kestrix::BaseGame::EnumToString(category), type);
  // Nothing is saved here: a handler must save its own changes, through ClaimItems or directly.
  handler->Handle(context, action);
}

// Goes through the whole list before anything is granted: a message with items 2 and 4 is refused
// as a whole, since 4 has no handler, and the 2 is not paid out.
void ProcessMessageActionHandler::CheckItems(const ProcessMessageAction& action) {
  if (!action.messageItems) return;
  for (const auto& item : *action.messageItems) {
    if (!item)
      throw BaseActionException(static_cast<int32_t>(GameActionExceptionCode::ProcessMessageMismatchItem),
                                "A message item is missing");
    if (!GetItemHandler(item->ItemId)) throw GameError(CEC_ProcessMessage::UnknownItemType, item->ItemId);
  }
}

void ProcessMessageActionHandler::ClaimItems(Kestrix::BaseGame::HandlerContext& context, ProcessMessageAction& action,
                                             const AfterItem& afterItem) {
  // No items means no save either, so a handler with other changes has to save them itself, as
  // IAPMessageHandler does for the payer mark.
  if (!action.messageItems || action.messageItems->empty()) return;
  CheckItems(action);
  auto& playerData = *context.PlayerData();
  for (const auto& item : *action.messageItems) {
    // Cannot be null after CheckItems, because the registries are fixed once built.
    auto handler = GetItemHandler(item->ItemId);
    handler->Claim(playerData, item->ItemId, item->Amount);
    // Comes after Claim because the callback may read the current value: 100 plus a claim of 30 is
    // reported as 130.
    if (afterItem) afterItem(*handler, *item);
    Kestrix::BaseGame::ShareLog::Instance().Debug(
        engine::text::Format("ProcessMessageAction:{0} +{1}", item->ItemId, item->Amount));
  }
  // One save after the loop covers all items; an exception from a claim skips it.
  HandlerSupport::Save(context);
}

void ProcessMessageActionHandler::CompensationReceivedTrack(Kestrix::BaseGame::HandlerContext& context, int32_t itemId,
                                                            int32_t amount, int64_t current) {
  HandlerSupport::SigmaWave(context)
      .AddName("compensation_received")
      .AddString("item_id", std::to_string(itemId))
      .AddNumber("item_amount", amount)
      .AddNumber("item_current", current)
      .Build();
}

void ProcessMessageActionHandler::IAPReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                                   const Nullable<std::string>& transactionId,
                                                   const Nullable<std::string>& bundleId, int32_t itemId,
                                                   int32_t amount, int64_t current) {
  // Held by reference so that the optional fields can be added to the same wave before Build.
  auto& wave = HandlerSupport::SigmaWave(context).AddName("iap_redeem");
  // A null id is left out of the wave instead of being sent as empty text.
  if (transactionId) wave.AddString("transaction_id", *transactionId);
  if (bundleId) wave.AddString("bundle_id", *bundleId);
  wave.AddString("item_id", std::to_string(itemId)).AddNumber("item_amount", amount).AddNumber("item_current", current);
  wave.Build();
}

// Carries no current value, unlike the other two waves.
void ProcessMessageActionHandler::EnterReferCodeReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                                              const Nullable<std::string>& code, int32_t itemId,
                                                              int32_t amount) {
  auto& wave = HandlerSupport::SigmaWave(context).AddName("enter_refer_code");
  if (code) wave.AddString("code_enter", *code);
  wave.AddString("item_id", std::to_string(itemId)).AddNumber("item_amount", amount);
  wave.Build();
}

}  // namespace LnF::ReplayActionHandlers

// Ties PreHandle to ProcessMessageAction, the type PreHandle takes its action as.
KX_ACTION_HANDLER(LnF::ReplayActionHandlers::ProcessMessageActionHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(Kestrix::BaseGame::ProcessMessageAction)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
