#pragma once
#include <cstdint>
#include <functional>

#include "game/facade/DataPlayer.h"

namespace Framework {

class Command;

// The progression check of a read line or a chosen option and what follows
// its answer, shared by the line and the choice commands.
class ReadCheck {
 public:
  using Result = Lanternfall::Data::DataPlayer::Result;

  // Runs the check for the command with that choice index; onAnswer gets
  // the answer at once, a refusal reloads the game from the alert's button.
  static void Run(Command& command, int32_t choice, std::function<void(Result)> onAnswer);
  // Out of energy: the energy shop.
  static void OpenEnergyShop();
  // The chapter event with the player's position after the check.
  static void SendChapterEvent();
  static void ReloadGame();
};

}  // namespace Framework
