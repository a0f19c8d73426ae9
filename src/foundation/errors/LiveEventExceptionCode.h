#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors of live-event actions. Consecutive from the range start.
enum class LiveEventExceptionCode : int32_t {
  Unkonwn = ExceptionCode::LiveEventExceptionCodeStart,
  ActiveLiveEventRevIsZero,
  ActiveLiveEventRevInvalid,
};

}  // namespace Kestrix::BaseGame
