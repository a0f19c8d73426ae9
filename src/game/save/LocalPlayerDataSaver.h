#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/world/IPlayerDataSaver.h"

namespace LnF::Game {

// Mirrors every player-data record into "Save/<key>.json" of the persistent
// folder, as indented record JSON followed by a line break. The record is turned
// into text at once; the file is written by the save writer's thread.
class LocalPlayerDataSaver : public Kestrix::BaseGame::IPlayerDataSaver {
 public:
  static constexpr const char* FileNamePattern = "{0}.json";
  // Removes what saves interrupted in an earlier run left in the save folder
  // (their temporaries); nothing while the persistent folder is unset.
  LocalPlayerDataSaver();
  // The files of this run's saves are written before it goes.
  ~LocalPlayerDataSaver() override;
  // The persistent data folder + "/Save/"; throws std::runtime_error while that folder is unset.
  static std::filesystem::path SavePath();
  static std::filesystem::path SaveFile(const std::string& key);

  // A failure is logged; the other proxies' files are still written by their calls.
  void Save(Kestrix::BaseGame::PlayerData& playerData, const std::string& key,
            const std::shared_ptr<Kestrix::BaseGame::GameData>& data) override;
  // Returns once every save asked for so far is on disk; what reads or removes
  // the save files calls it first.
  static void Flush();
};

}  // namespace LnF::Game
