#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors of the redirection service. Consecutive from the range start.
enum class ExtenedServiceExceptionCode : int32_t {
  Unkonwn = ExceptionCode::ExtenedServiceExceptionCodeStart,
  RedirectionRequireGameMainVersion,
  RedirectionRequireGameBuildId,
  RedirectionRequirePlatformEnum,
  RedirectionNoActions,
  RedirectionActionsFormatInvalid,
  RedirectionNoAction,
  RedirectionRequireDeviceId,
};

}  // namespace Kestrix::BaseGame
