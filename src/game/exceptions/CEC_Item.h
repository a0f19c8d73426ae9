#pragma once
#include <cstdint>

#include "game/exceptions/CustomExceptionCodes.h"

namespace LnF::Game::Exceptions {

// Items, collections and gacha. Consecutive from the group start; messages in GameErrorMessages.h.
enum class CEC_Item : int32_t {
  Default = CustomExceptionCodes::Item,
  NoRewardClaimTimes,
  WrongItemId,
  LackPiece,
  UnknownRewardItemType,
  WrongCurrentEpisode,
  WrongCommandIndex,
  UnreachableCommandIndex,
  NotCompatableConfig,
  WrongCommandId,
  NoCollectionClaimTimes,
  NoEnergyGroupInConfig,
  NotEnoughGachaTimes,
  NoGachaItem,
  MistakeGachaType,
  ProgressionNotReached,
  LackEnergy,
  WrongAchievementId,
  LackCollectionAmount,
};

}  // namespace LnF::Game::Exceptions
