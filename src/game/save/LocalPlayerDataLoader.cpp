/*
 * Gathers the text of each player-data key's save file and hands the whole set to
 * PlayerDataLoadExtension, which parses and loads it. Pending saves are flushed before the first
 * read, so the files hold the latest records. The key list comes from the installed factory, and
 * files under other names are not looked at.
 */
#include "game/save/LocalPlayerDataLoader.h"

#include <stdexcept>

#include "engine/io/File.h"
#include "foundation/world/PlayerDataFactory.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "game/save/PlayerDataLoadExtension.h"

namespace LnF::Game {

std::filesystem::path LocalPlayerDataLoader::SavePath() { return LocalPlayerDataSaver::SavePath(); }

void LocalPlayerDataLoader::LoadOfflinePlayerData(std::shared_ptr<Kestrix::BaseGame::PlayerData>& playerData,
                                                  const std::string& profileId,
                                                  const std::shared_ptr<Kestrix::BaseGame::IRandom>& random,
                                                  const std::shared_ptr<Kestrix::BaseGame::WakeClient>& wakeClient) {
  if (!playerData) throw std::invalid_argument("LoadOfflinePlayerData without player data");
  LocalPlayerDataSaver::Flush();
  auto factory = Kestrix::BaseGame::PlayerDataFactory::Instance();
  if (!factory) throw std::logic_error("No player-data factory installed");
  PlayerDataLoadExtension::JsonTexts jsons;
  for (const std::string& key : factory->GetProxyTypes()) {
    auto path = LocalPlayerDataSaver::SaveFile(key);
    // A missing file is normal, as for a key not saved yet; a file that exists but fails to read
    // ends the whole load before playerData is touched.
    if (!engine::File::Exists(path)) continue;
    std::string text, error;
    if (!engine::File::ReadAll(path, text, &error)) throw std::runtime_error(error);
    jsons.Set(key, std::move(text));
  }
  PlayerDataLoadExtension::LoadFromOfflineJsons(*playerData, jsons, profileId, random, wakeClient);
}

}  // namespace LnF::Game
