/*
 * Defines what an item kind must offer to be claimed: a change to the player data and three
 * reports, of which the message handler picks the one that fits its message. One instance serves
 * every claim of its ids, so an implementation should hold no state of a single claim.
 */
#pragma once
#include <cstdint>

#include "foundation/replay/HandlerContext.h"
#include "foundation/world/PlayerData.h"
#include "foundation/messages/PlayerMessageItemDTO.h"
#include "foundation/messages/ProcessMessageAction.h"

namespace LnF::ReplayActionHandlers {

// Grants one kind of item and reports the claim; registered with
// LNF_ITEM_HANDLER for the item ids it serves.
class ItemHandler {
 public:
  virtual ~ItemHandler() = default;
  // Changes the data only; the caller saves once after its claims.
  virtual void Claim(Kestrix::BaseGame::PlayerData& playerData, int32_t itemId, int32_t amount) = 0;
  virtual void CompensationReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                         const Kestrix::BaseGame::PlayerMessageItemDTO& item) = 0;
  // The action is passed along for its properties, which hold the purchase's transaction and
  // bundle ids.
  virtual void IAPReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                const Kestrix::BaseGame::ProcessMessageAction& action,
                                const Kestrix::BaseGame::PlayerMessageItemDTO& item) = 0;
  virtual void EnterReferCodeReceivedTrack(Kestrix::BaseGame::HandlerContext& context,
                                           const Kestrix::BaseGame::ProcessMessageAction& action,
                                           const Kestrix::BaseGame::PlayerMessageItemDTO& item) = 0;
};

}  // namespace LnF::ReplayActionHandlers
