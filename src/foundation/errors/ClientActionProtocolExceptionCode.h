#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Raised by the client itself when the exchange with the server fails. Consecutive from the range start.
enum class ClientActionProtocolExceptionCode : int32_t {
  Unknow = ExceptionCode::ClientActionProtocolExceptionCodeStart,
  HTTPConnectionFailed,
  HTTPReponseCorrupt,
  ProtocolCorrupt,
  ProtocolError,
  ProtocolDataCorrupt,
  ProtocolActionMismatch1,
  ProtocolActionMismatch2,
  ProtocolActionMismatch3,
  ProtocolOrderChannelError,
  ProtocolLoginResponseInvalid,
  RemoteServiceModeError,
  HTTPReponseStatusError,
};

}  // namespace Kestrix::BaseGame
