#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors of the action gateway itself. Consecutive from the range start.
enum class CoreActionExceptionCode : int32_t {
  Unkonwn = ExceptionCode::CoreExceptionCodeStart,
  UnknownActionType,
  InMaintenance,
  InvalidClientVersion,
  InvalidActionType,
  CheatAction,
  IncompatibleLogin,
  InvalidSignature,
  IpFenceBlock,
  InvalidDevicePlatform,
  RequireLoginToken,
  InvalidActionRoute,
  LoginTokenBroken,
};

}  // namespace Kestrix::BaseGame
