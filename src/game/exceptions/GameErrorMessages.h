#pragma once
// The game's error codes with their names and English messages, and the one
// way handlers raise them: a BaseActionException carrying code and message.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/Format.h"
#include "foundation/errors/BaseActionException.h"
#include "game/exceptions/CEC_Cheat.h"
#include "game/exceptions/CEC_IAP.h"
#include "game/exceptions/CEC_Item.h"
#include "game/exceptions/CEC_Network.h"
#include "game/exceptions/CEC_Player.h"
#include "game/exceptions/CEC_ProcessMessage.h"
#include "game/exceptions/CEC_Progression.h"
#include "game/exceptions/CEC_Referral.h"

namespace LnF::Game::Exceptions {

struct GameErrorCode {
  int32_t code;
  std::string_view group;    // "CEC_Player"
  std::string_view name;     // "LackEnergy"
  std::string_view message;  // empty for the codes reserved for the server and client reports
};

// 0x100003 is raised with one text per timer; its table message is the daily one.
struct EnergyUpdateTimeMessages {
  static constexpr std::string_view Daily = "Daily Energy time not reach";
  static constexpr std::string_view Ads = "Ads Energy time not reach";
  static constexpr std::string_view Share = "Share Energy time not reach";
  static constexpr std::string_view MiniGame = "MiniGame Energy time not reach";
};

// Every code from 0x100001 to 0x170013, ascending.
std::span<const GameErrorCode> GameErrorCodes();
// nullptr for a code that is not one of the game's.
const GameErrorCode* FindGameErrorCode(int32_t code);

template <class E>
concept GameErrorEnum =
    std::same_as<E, CEC_Player> || std::same_as<E, CEC_Progression> || std::same_as<E, CEC_IAP> ||
    std::same_as<E, CEC_Cheat> || std::same_as<E, CEC_Referral> || std::same_as<E, CEC_ProcessMessage> ||
    std::same_as<E, CEC_Network> || std::same_as<E, CEC_Item>;

template <GameErrorEnum E>
std::string_view GameErrorMessage(E code) {
  const GameErrorCode* found = FindGameErrorCode(static_cast<int32_t>(code));
  return found ? found->message : std::string_view();
}

template <GameErrorEnum E>
Kestrix::BaseGame::BaseActionException GameErrorWithMessage(E code, const std::string& message) {
  return Kestrix::BaseGame::BaseActionException(static_cast<int32_t>(code), message);
}

// The code with its table message; arguments fill its {0}, {1}... placeholders.
template <GameErrorEnum E, class... Args>
Kestrix::BaseGame::BaseActionException GameError(E code, const Args&... args) {
  std::string_view message = GameErrorMessage(code);
  if constexpr (sizeof...(Args) == 0)
    return GameErrorWithMessage(code, std::string(message));
  else
    return GameErrorWithMessage(code, engine::text::Format(message, args...));
}

}  // namespace LnF::Game::Exceptions
