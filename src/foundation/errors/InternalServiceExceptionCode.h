#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors inside the server's actor services. Consecutive from the range start.
enum class InternalServiceExceptionCode : int32_t {
  Unknown = ExceptionCode::InternalServiceExceptionCodeStart,
  ActorCluterUnavailable,
  ActionMissedPerformer,
  ActionMissedResponse,
  EmptyAction,
  ActorUnavailable,
};

}  // namespace Kestrix::BaseGame
