#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace LnF::Game::Exceptions {

// First code of each of the game's groups, inside the custom range.
struct CustomExceptionCodes {
  static constexpr int32_t Player = Kestrix::BaseGame::ExceptionCode::CustomExceptionCodeStart;  // 0x100001
  static constexpr int32_t Progression = 0x110001;
  static constexpr int32_t IAP = 0x120001;
  static constexpr int32_t Cheat = 0x130001;
  static constexpr int32_t ReferralCode = 0x140001;
  static constexpr int32_t ProcessMessage = 0x150001;
  static constexpr int32_t Network = 0x160001;
  static constexpr int32_t Item = 0x170001;
};

}  // namespace LnF::Game::Exceptions
