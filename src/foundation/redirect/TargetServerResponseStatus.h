#pragma once
#include <cstdint>

namespace Kestrix::BaseGame::Redirection {

// Values of TargetServerResponseDTO::Status; the reply carries the number.
struct TargetServerResponseStatus {
  static constexpr int32_t Ok = 0;
  static constexpr int32_t Disabled = 1;
  static constexpr int32_t RequireRedirect = 2;
  static constexpr int32_t RedirectMissed = 3;
  static constexpr int32_t RequireAppStoreUpgrade = 4;
};

}  // namespace Kestrix::BaseGame::Redirection
