/*
 * Hands out the item attached to an item-collection command in the player's current episode. The
 * action must name that episode and such a command, and a walk along the story must show that the
 * command leads to the key command the player stands at. Where detail records are configured, the
 * claimed item must match the command's record. Only then is the collection marked as claimed and
 * the item added, unlocked and saved.
 */
#include "game/replayactions/items/UpdateCollectionHandler.h"

#include "engine/text/Format.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/DetailStoryConfig.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerItemProxy.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/story/KeyCommandWalk.h"
#include "game/replayactions/story/StoryFault.h"
#include "game/replayactions/items/UpdateCollection.h"

namespace LnF::ReplayActions {

using engine::text::Format;
using LnF::Game::Config::CommandType;
using LnF::Game::Config::EpisodeConfig;
using LnF::Game::Data::PlayerItemProxy;
using LnF::Game::Data::PlayerProgressionProxy;
using namespace LnF::Game::Exceptions;

namespace {

// Carried by the faults raised here and in KeyCommandWalk when the story configuration itself does
// not fit, apart from the specific codes used for a refused claim.
constexpr int32_t kFault = static_cast<int32_t>(CEC_Item::Default);

}  // namespace

// The walk moves branchIndex along the forks it takes. Here that is a by-value copy, so the
// caller's branch stays as it was.
int32_t UpdateCollectionHandler::GetNextKeyCommandIndex(const EpisodeConfig& episode, int32_t commandIndex,
                                                        int32_t branchIndex, int32_t choice) {
  return KeyCommandWalk::Next(kFault, episode, commandIndex, branchIndex, choice);
}

void UpdateCollectionHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                        Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<UpdateCollection>(baseAction);
  auto& progressionProxy = HandlerSupport::Proxy<PlayerProgressionProxy>(context);
  auto& itemProxy = HandlerSupport::Proxy<PlayerItemProxy>(context);
  auto story = HandlerSupport::RequireConfig<LnF::Game::Config::StoryConfig>(context, "Story");
  const auto& p = *progressionProxy.Writer();

  if (action.SeasonNumber != p.currentSeason || action.EpisodeNumber != p.currentEpisode)
    throw GameError(CEC_Item::WrongCurrentEpisode);
  auto episode = story->GetEpisode(p.currentSeason, p.currentEpisode);
  if (!episode)
    throw StoryFault::Make(kFault, Format("Episode S{0:00}E{1:00} is not in the story configuration",
                                          p.currentSeason, p.currentEpisode));

  // An index outside the episode names no item-collection command either.
  auto command = episode->GetCommandByIndex(action.commandIndex);
  if (!command || command->commandType != CommandType::ITEMCOLLECTION) throw GameError(CEC_Item::WrongCommandIndex);

  const int32_t branch = episode->FindBranchIndexFromCommandIndex(action.commandIndex);
  // Walking forward from the claimed command must end at the player's current key command. With
  // key commands at 3 and 8 and the collection command at 5, the walk gives 8, so the claim passes
  // at 8 and is refused at 3. A branch end on the way is resolved with the player's last choice,
  // so a command on a path that leads elsewhere is refused.
  if (GetNextKeyCommandIndex(*episode, action.commandIndex, branch, p.lastChoiceId) != p.runtime_command_idx)
    throw GameError(CEC_Item::UnreachableCommandIndex);

  int32_t collectionId = action.itemCollectionId;
  if (auto details = HandlerSupport::FindConfig<LnF::Game::Config::DetailStoryConfig>(context, "DetailStory")) {
    // Without the episode's details the claim cannot be checked: refused like
    // a command without its record.
    auto detailEpisode = details->GetEpisode(action.SeasonNumber, action.EpisodeNumber);
    // The record is found by the command's id, not by its index in the episode.
    auto detail = detailEpisode ? detailEpisode->GetDetailCommandConfig(command->commandId) : nullptr;
    if (!detail) throw GameError(CEC_Item::WrongCommandId);
    if (detail->itemId != action.itemId || detail->itemAmount != action.itemAmount ||
        detail->itemCollectionId != action.itemCollectionId)
      throw GameError(CEC_Item::NotCompatableConfig);
    collectionId = detail->itemCollectionId;
  }
  // Whichever way it was set, collectionId equals the action's itemCollectionId by now, so this
  // test and the claim below concern the same collection.
  if (itemProxy.isClaimedItemCollection(collectionId)) throw GameError(CEC_Item::NoCollectionClaimTimes);

  itemProxy.claimItemCollection(action.itemCollectionId);
  itemProxy.obtainItem(action.itemId, action.itemAmount);
  itemProxy.unlockItem(action.itemId);
  HandlerSupport::Save(context);
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::UpdateCollectionHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::UpdateCollection)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
