#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors between server services. Consecutive from the range start.
enum class InterServiceExceptionCode : int32_t {
  Unknown = ExceptionCode::InterServiceExceptionCodeStart,
  KestrixActionFilterProtocolError,
  KestrixActionFilterExecutingError,
};

}  // namespace Kestrix::BaseGame
