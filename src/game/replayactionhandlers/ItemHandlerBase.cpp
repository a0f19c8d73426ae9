/*
 * Turns a claimed item into a report: each method gathers the item's id and amount, the current
 * value from the subclass where the wave carries one, and the message properties it needs, and
 * leaves building the wave to the static methods of ProcessMessageActionHandler. The calls belong
 * after Claim, since Current reads the player data at that moment.
 */
#include "game/replayactionhandlers/ItemHandlerBase.h"

#include "game/replayactionhandlers/ProcessMessageActionHandler.h"

namespace LnF::ReplayActionHandlers {

using Kestrix::BaseGame::Nullable;

namespace {

// An absent key and a key stored with a null value both come back as null, and the wave then
// leaves the field out. The caller must have checked action.properties, which is dereferenced
// here.
Nullable<std::string> Property(const Kestrix::BaseGame::ProcessMessageAction& action, const std::string& key) {
  const Nullable<std::string>* value = action.properties->Find(key);
  return value ? *value : std::nullopt;
}

}  // namespace

void ItemHandlerBase::CompensationReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                                const Kestrix::BaseGame::PlayerMessageItemDTO& item) {
  ProcessMessageActionHandler::CompensationReceivedTrack(context, item.ItemId, item.Amount,
                                                         Current(*context.PlayerData()));
}

void ItemHandlerBase::IAPReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                       const Kestrix::BaseGame::ProcessMessageAction& action,
                                       const Kestrix::BaseGame::PlayerMessageItemDTO& item) {
  if (!action.properties) return;
  ProcessMessageActionHandler::IAPReceivedTrack(context, Property(action, "transaction_id"),
                                                Property(action, "bundle_id"), item.ItemId, item.Amount,
                                                Current(*context.PlayerData()));
}

void ItemHandlerBase::EnterReferCodeReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                                  const Kestrix::BaseGame::ProcessMessageAction& action,
                                                  const Kestrix::BaseGame::PlayerMessageItemDTO& item) {
  if (!action.properties) return;
  // Current is not read, as this wave has no item_current.
  ProcessMessageActionHandler::EnterReferCodeReceivedTrack(context, Property(action, "inputCode"), item.ItemId,
                                                           item.Amount);
}

}  // namespace LnF::ReplayActionHandlers
