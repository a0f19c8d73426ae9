/*
 * Deletes the local save folder and, for a full reset, then reloads the player, in that order so
 * that the reload finds no old files.
 */
#include "game/save/ResetSave.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/device/Log.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "game/save/PersistentPath.h"
#include "game/shell/Player.h"

namespace LnF::Game {

void ResetSave::DeleteSave() {
  std::filesystem::path folder;
  try {
    // Without a persistent folder nothing is deleted, but ClearSave still goes on to unload and
    // reload the player.
    folder = PersistentPath("/Save");
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("DeleteSave: ") + error.what());
    return;
  }
  // A save still being written would bring a file back after the folder is gone.
  LocalPlayerDataSaver::Flush();
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return;
  std::filesystem::remove_all(folder, ec);
  if (ec) engine::Log::Error("Cannot delete " + folder.string() + ": " + ec.message());
}

void ResetSave::ClearSave() {
  DeleteSave();
  Lanternfall::Player* player = Lanternfall::Player::Instance();
  player->UnloadPlayer();
  player->LoadLocal(nullptr, nullptr);
  // The host may be absent; the reset then ends without going home.
  if (const auto& host = Lanternfall::Player::Host()) host->GoHome(0);
}

}  // namespace LnF::Game
