#pragma once
// The game's configuration source: the start-up load from the shipped index
// document and the newer local cache, and the server's configurations at
// every login, which it writes back into the cache.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientsdk/service/IRemoteServiceGameConfigLoader.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigCollectionAllIndex.h"
#include "foundation/config/GameConfigDTO.h"
#include "foundation/records/SerializableDataBase.h"

namespace LnF::Game {

class GameConfigLoader : public Kestrix::ClientSDK::IRemoteServiceGameConfigLoader {
 public:
  static constexpr const char* ConfigSaveFile = "/GameConfig/config_cache.json";
  static constexpr const char* ConfigClientFile = "GameConfig/config_all";
  static constexpr const char* ConfigOfflineFile = "GameConfig/config_offline";

  // Maps a resource path ("GameConfig/config_all") to the document's text;
  // throws when there is no such document.
  using Reader = std::function<std::string(const std::string& path)>;

  // The shipped documents as files of the read-only data folder: the path
  // followed by ".json".
  static std::string ReadShippedDocument(const std::string& path);

  // Only the first call of a run loads. Every failure is logged and the load
  // goes on with what the collection holds.
  void LoadFromLocalSave(bool offline, const Reader& reader);
  // Throws std::runtime_error for a format version other than 1, a document
  // without configuration set or an item without "ref_key".
  void LoadConfig(const Kestrix::BaseGame::GameConfigCollectionAllIndex& document);
  // Replaces the collection by one holding the default configurations.
  void CreateGameConfigCollection();
  // Writes every configuration that is not server-only into the cache file;
  // a failure is logged and nothing else happens.
  void SaveToLocalSave(const Kestrix::BaseGame::Nullable<std::string>& version,
                       const Kestrix::BaseGame::Nullable<std::string>& tag);
  // Numeric: true when candidate is a larger 32-bit integer than old. Text
  // that is no such integer is logged and answers false.
  static bool IsConfigVersionNewer(const Kestrix::BaseGame::Nullable<std::string>& old,
                                   const Kestrix::BaseGame::Nullable<std::string>& candidate);

  // Called by the remote service at every successful login. Throws
  // std::logic_error before the first load, and what the collection throws
  // for a bad list (a key given twice).
  void LoadFromGameServer(const Kestrix::BaseGame::Nullable<ConfigList>& updatedGameConfigList,
                          const Kestrix::BaseGame::Nullable<std::string>& version,
                          const Kestrix::BaseGame::Nullable<std::string>& tag) override;
  // Null until the first load.
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> GetGameConfigCollection() override { return gameConfigCollection; }
  const std::shared_ptr<Kestrix::BaseGame::GameConfigCollection>& GameConfigCollection() const {
    return gameConfigCollection;
  }

 private:
  // Applies the cache over the shipped document when it is newer.
  void LoadLocalCache(const std::shared_ptr<Kestrix::BaseGame::GameConfigCollectionAllIndex>& shipped);

  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> gameConfigCollection;
};

}  // namespace LnF::Game
