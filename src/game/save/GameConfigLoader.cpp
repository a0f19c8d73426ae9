/*
 * Fills one shared configuration collection in up to three steps: the shipped document, then the
 * local cache if its version number is larger, then the list the server sends. The start-up load
 * creates the collection and runs the first two steps; the server's list goes into that same
 * collection, and the result is written back as the cache for the next start. A collection
 * therefore has to exist before a document or a server list is loaded. Cache writes are queued on
 * a shared writer, so the cache read waits for them first.
 */
#include "game/save/GameConfigLoader.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigItem.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigSet.h"
#include "foundation/config/GameConfigCollectionAllIndexGame.h"
#include "foundation/config/GameConfigCollectionDoc.h"
#include "foundation/plainjson/JsonUtil.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "game/save/LocalCacheConfig.h"
#include "game/save/PersistentPath.h"

namespace LnF::Game {

using JsonRepresentation = Kestrix::BaseGame::GameConfigCollection::JsonRepresentation;
using Kestrix::BaseGame::GameConfigCollectionAllIndex;
using Kestrix::BaseGame::Nullable;

namespace {

// ConfigSaveFile brings its own leading slash because PersistentPath appends plain text. The call
// throws while the folder is unset, so both users run it under a try.
std::filesystem::path CacheFile() { return PersistentPath(GameConfigLoader::ConfigSaveFile); }

void LogFailure(const char* warning, const std::exception& error) {
  engine::Log::Warning(warning);
  engine::Log::Error(error.what());
}

}  // namespace

std::string GameConfigLoader::ReadShippedDocument(const std::string& path) {
  std::string text, error;
  if (!engine::File::ReadAll(engine::DataFolders::ReadOnlyData() / (path + ".json"), text, &error))
    throw std::runtime_error(error);
  return text;
}

void GameConfigLoader::LoadFromLocalSave(bool offline, const Reader& reader) {
  if (gameConfigCollection) return;
  engine::Log::Info("Load config From Local Data");
  // Set before anything is read: if both sources fail, the server's list still has a collection to
  // go into. It also makes a later call return at once, so a failed load is not tried again.
  gameConfigCollection = std::make_shared<Kestrix::BaseGame::GameConfigCollection>();

  // Only a document that loaded completely is the base the cache is compared with.
  std::shared_ptr<GameConfigCollectionAllIndex> shipped;
  try {
    if (!reader) throw std::runtime_error("No reader for the shipped configuration");
    std::string text = reader(offline ? ConfigOfflineFile : ConfigClientFile);
    auto document = Kestrix::BaseGame::PlainJsonMapping::Deserialize<GameConfigCollectionAllIndex>(
        text, Kestrix::BaseGame::GameConfigCollectionDoc::DocSerializerSettings);
    if (document) {
      LoadConfig(*document);
      shipped = document;
    }
  } catch (const std::exception& error) {
    LogFailure("load asset config error", error);
  }
  // The offline document stands alone; cached server values are not laid over it.
  if (offline) return;

  try {
    LoadLocalCache(shipped);
  } catch (const std::exception& error) {
    LogFailure("load localsave config error", error);
  }
}

void GameConfigLoader::LoadLocalCache(const std::shared_ptr<GameConfigCollectionAllIndex>& shipped) {
  std::string text, error;
  // A cache saved earlier in this run may still be queued; without the flush the old file could be
  // read.
  engine::SaveWriter::Shared().Flush();
  if (!engine::File::ReadAll(CacheFile(), text, &error)) throw std::runtime_error(error);
  auto cache = Kestrix::BaseGame::JsonUtil::DeserializeObject<LocalCacheConfig>(text);
  if (!cache) return;
  if (!shipped) throw std::runtime_error("No shipped configuration to compare the cache with");
  const Nullable<std::string> shippedVersion = shipped->Game ? shipped->Game->ConfigVersion : std::nullopt;
  // Equal versions keep the shipped values: shipped "12" with cache "12" stops here, cache "13"
  // goes on. A version that is missing or not a number also stops here, because the comparison
  // answers false.
  if (!IsConfigVersionNewer(shippedVersion, cache->version)) return;
  if (!cache->configs) throw std::runtime_error("The configuration cache holds no configs");
  // A cache that fails half way must not leave half of it over the shipped
  // values: it is tried on a scratch collection first.
  Kestrix::BaseGame::GameConfigCollection trial;
  trial.LoadFromJsonRepresentation(*cache->configs, true);
  gameConfigCollection->LoadFromJsonRepresentation(*cache->configs, true);
}

void GameConfigLoader::LoadConfig(const GameConfigCollectionAllIndex& document) {
  engine::Log::Info("Loading Game Config from Editor Data");
  if (document.ConfigFormatVersion != 1)
    throw std::runtime_error(engine::text::Format("Can't support ConfigFormatVersion {0}", document.ConfigFormatVersion));
  const auto& game = document.Game;
  // Only the first set is used; further sets in the list are ignored.
  if (!game || !game->ConfigSetList || game->ConfigSetList->empty() || !game->ConfigSetList->front())
    throw std::runtime_error("Game Config should has at least one config set!");

  // A later item of a key replaces the earlier body in the earlier place.
  Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<JsonRepresentation>> byKey;
  const auto& items = game->ConfigSetList->front()->JsonList;
  if (items) {
    for (const auto& item : *items) {
      if (!item || !item->RefKey) throw std::runtime_error("Game Config item without ref_key");
      auto representation = std::make_shared<JsonRepresentation>();
      representation->Key = item->RefKey;
      representation->JsonObject = item->JsonOutput;
      // Items A=1, B=2, A=3 end as A=3, B=2.
      byKey.Set(*item->RefKey, representation);
    }
  }
  std::vector<std::shared_ptr<JsonRepresentation>> values;
  values.reserve(byKey.size());
  for (const auto& [key, value] : byKey) values.push_back(value);
  // First change to the collection: every check above has passed by now, so a bad item leaves the
  // collection as it was.
  gameConfigCollection->LoadFromJsonRepresentation(values, true);
}

void GameConfigLoader::CreateGameConfigCollection() {
  gameConfigCollection = std::make_shared<Kestrix::BaseGame::GameConfigCollection>();
}

// Turns the collection into text before returning, so later changes to it do not reach this file;
// the write itself may finish afterwards. That is why failures have two ways out: the catch for
// building the text, the callback for writing it.
void GameConfigLoader::SaveToLocalSave(const Nullable<std::string>& version, const Nullable<std::string>& tag) {
  try {
    if (!gameConfigCollection) throw std::logic_error("No configuration collection to save");
    LocalCacheConfig cache;
    cache.version = version;
    cache.tag = tag;
    cache.configs = gameConfigCollection->GetJsonRepresentation();
    // Written beside the old file and renamed over it (on the writer's thread),
    // so a crash never leaves half a cache.
    engine::SaveWriter::Shared().Write(CacheFile(), Kestrix::BaseGame::JsonUtil::SerializeObject(cache),
                                       [](const std::string& error) {
                                         engine::Log::Error("save config error");
                                         engine::Log::Error(error);
                                       });
  } catch (const std::exception& error) {
    engine::Log::Error("save config error");
    engine::Log::Error(error.what());
  }
}

// Compares numbers, not text: going from "9" to "10" is newer, though as text "10" sorts before
// "9". Equal numbers answer false.
bool GameConfigLoader::IsConfigVersionNewer(const Nullable<std::string>& old, const Nullable<std::string>& candidate) {
  std::optional<int32_t> oldNumber = old ? engine::text::ParseInt32(*old) : std::nullopt;
  std::optional<int32_t> candidateNumber = candidate ? engine::text::ParseInt32(*candidate) : std::nullopt;
  if (oldNumber && candidateNumber) return *candidateNumber > *oldNumber;
  engine::Log::Error(engine::text::Format("cannot compare version '{0}' >? '{1}'", candidate.value_or(""), old.value_or("")));
  // When both texts are bad, the candidate is the one named.
  const Nullable<std::string>& bad = candidateNumber ? old : candidate;
  engine::Log::Error(bad ? "Not a 32-bit integer: '" + *bad + "'" : std::string("No version text"));
  return false;
}

void GameConfigLoader::LoadFromGameServer(const Nullable<ConfigList>& updatedGameConfigList,
                                          const Nullable<std::string>& version, const Nullable<std::string>& tag) {
  if (!gameConfigCollection) throw std::logic_error("LoadFromGameServer before the configuration start-up load");
  // If the collection throws here, the save below is skipped and the cache file keeps its former
  // content.
  gameConfigCollection->LoadFromDTOList(updatedGameConfigList, true);
  SaveToLocalSave(version, tag);
}

}  // namespace LnF::Game
