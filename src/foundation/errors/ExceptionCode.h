#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Starts of the error-code ranges; a code's range tells which service raised it.
struct ExceptionCode {
  static constexpr int32_t CoreExceptionCodeStart = 0x1001;
  static constexpr int32_t InterServiceExceptionCodeStart = 0x2001;
  static constexpr int32_t InternalServiceExceptionCodeStart = 0x4001;
  static constexpr int32_t SessionServiceExceptionCodeStart = 0x6001;
  static constexpr int32_t GameExceptionCodeStart = 0x10001;
  static constexpr int32_t IapExceptionCodeStart = 0x11001;
  static constexpr int32_t ClanExceptionCodeStart = 0x12001;
  static constexpr int32_t LiveEventExceptionCodeStart = 0x14001;
  static constexpr int32_t ShopExceptionCodeStart = 0x18001;
  static constexpr int32_t ClientActionProtocolExceptionCodeStart = 0x20001;
  // Reserved; the tournament codes themselves count from the shop start.
  static constexpr int32_t TournamentExceptionCodeStart = 0x40001;
  static constexpr int32_t ExtenedServiceExceptionCodeStart = 0x80001;
  static constexpr int32_t CustomExceptionCodeStart = 0x100001;
};

}  // namespace Kestrix::BaseGame
