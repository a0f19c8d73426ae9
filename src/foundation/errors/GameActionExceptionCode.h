/*
 * Numbers the failures of the player service and of game actions. The first member takes the range
 * start and none of the others has a value of its own, so each is one above the member before it:
 * PlayerLoadProfileFailed is start + 1 and ReplayHandlerRequireReplayAction is start + 28. New
 * codes belong at the end, because inserting one renumbers all that follow.
 */
#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors of the player service and of game actions. Consecutive from the range start.
enum class GameActionExceptionCode : int32_t {
  Unkonwn = ExceptionCode::GameExceptionCodeStart,
  PlayerLoadProfileFailed,
  PlayerStartSessionFailed,
  PlayerInvalidSession,
  PlayerActionRequireSessionId,
  PlayerActionRequireProfileId,
  ProcessMessageRequireMessageId,
  ProcessMessageInternalError,
  ProcessMessageMismatchItems,
  ProcessMessageMismatchItemLength,
  ProcessMessageMismatchItem,
  PlayerProfileNameIsEmpty,
  PlayerOutofSyncTest,
  PlayerActionOutofSync,
  ProcessMessageInvalidMessageId,
  GameConfigMismatched,
  InvalidMessageCategory,
  IllegalBatchMessageCategory,
  ProcessMessageAlreadyRead,
  ProcessMessageStatusInvalid,
  ProcessMessageReadError,
  ProcessMessageClaimError,
  ProfileIdInvalid,
  PlayerNewProfileFailed,
  ActionPreHandleError,
  PlayerActionInvalidActionTime,
  RequireActorAction,
  RequireReplayAction,
  ReplayHandlerRequireReplayAction,
};

}  // namespace Kestrix::BaseGame
