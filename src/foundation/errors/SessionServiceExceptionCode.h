/*
 * Numbers the failures of login, session checks and action dispatch by counting up from the range
 * start. Position decides the value: LoginRequireDeviceIdError is start + 4, while
 * LoginRequireDeviceIdError2 is start + 27, so the two stay distinct codes. Append new members
 * after the last one to keep the existing numbers.
 */
#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors of the login and session service. Consecutive from the range start.
enum class SessionServiceExceptionCode : int32_t {
  Unknown = ExceptionCode::SessionServiceExceptionCodeStart,
  ForwardNetworkError,
  ForwardServerError,
  ForwardCallError,
  LoginRequireDeviceIdError,
  LoginExtractProfileIdError,
  LoginSetProfileIdError,
  SessionNotOpen,
  SessionExpired,
  SessionCreateError,
  SessionCheckError,
  SequenceAhead,
  SequenceDuplicated,
  ActionRequireSessionId,
  ActionInvalid,
  DispatchServiceError,
  DispatchServiceTimeout,
  LoginRequireLoginTokenError,
  LoginTokenInvalid,
  LoginActionInvalid,
  ActionChannelEmpty,
  ActionChannelMismatched,
  PreviousReplayActionError,
  ActionNotRegistered,
  SessionEndForRelogin,
  SessionDuplicateCreation,
  ActionDisallowed,
  LoginRequireDeviceIdError2,
};

}  // namespace Kestrix::BaseGame
