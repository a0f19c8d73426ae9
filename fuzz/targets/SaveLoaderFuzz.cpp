// The offline load of the local saves with the game's own player-data
// factory over the shipped configuration. The input holds the files of the
// factory's keys in order, separated by NUL bytes (an empty part: no file).
// Whatever they hold, the load never throws: a damaged file is logged and
// its proxy keeps a new record. What loads saves and loads again the same.
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/io/DataFolders.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/save/GameConfigLoader.h"
#include "game/save/PlayerDataLoadExtension.h"

using Kestrix::BaseGame::PlayerData;
using LnF::Game::PlayerDataLoadExtension;

namespace {

std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> Configs() {
  static const auto configs = [] {
    lnf_fuzz::Prepare();
    engine::DataFolders::SetPersistent(lnf_fuzz::Scratch());
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
    LnF::Game::GameConfigLoader loader;
    const std::string shipped = lnf_fuzz::ReadFile(lnf_fuzz::SourcePath("content/GameConfig/config_all.json"));
    loader.LoadFromLocalSave(true, [&](const std::string&) { return shipped; });
    return loader.GetGameConfigCollection();
  }();
  return configs;
}

// Every proxy's record as indented tree text, the way the saver writes it.
PlayerDataLoadExtension::JsonTexts Saved(const PlayerData& player) {
  PlayerDataLoadExtension::JsonTexts texts;
  auto factory = Kestrix::BaseGame::PlayerDataFactory::Instance();
  for (const std::string& key : factory->GetProxyTypes()) {
    auto record = player.GetDataProxy<Kestrix::BaseGame::DataProxy>(key)->GetGameData();
    Kestrix::BaseGame::Nullable<engine::json::JsonValue> tree;
    if (!record || !Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonObject(record.get(), tree) ||
        !tree)
      continue;
    texts.Set(key, tree->ToString(true) + "\n");
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto configs = Configs();
  const std::string_view input = lnf_fuzz::Text(data, size);
  const auto keys = Kestrix::BaseGame::PlayerDataFactory::Instance()->GetProxyTypes();

  PlayerDataLoadExtension::JsonTexts texts;
  size_t start = 0;
  for (size_t i = 0; i < keys.size() && start <= input.size(); ++i) {
    size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    if (end > start) texts.Set(keys[i], std::string(input.substr(start, end - start)));
    start = end + 1;
  }

  auto player = std::make_shared<PlayerData>(configs);
  PlayerDataLoadExtension::LoadFromOfflineJsons(*player, texts, "profile",
                                                std::make_shared<Kestrix::BaseGame::GLibcRandR>(0), nullptr);

  // What the player data holds now is what the next save writes; the next
  // start must load it as it is.
  const auto first = Saved(*player);
  auto again = std::make_shared<PlayerData>(configs);
  PlayerDataLoadExtension::LoadFromOfflineJsons(*again, first, "profile",
                                                std::make_shared<Kestrix::BaseGame::GLibcRandR>(0), nullptr);
  const auto second = Saved(*again);
  for (const auto& [key, text] : first) {
    const std::string* other = second.Find(key);
    if (!other || *other != text) lnf_fuzz::Fail("a saved record does not load back as it was", key + "\n" + text);
  }
  return 0;
}
