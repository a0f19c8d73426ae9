#pragma once
// Loading a shipped configuration index document the way the start-up load
// does: the items of the first set, by "ref_key", through the collection.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/config/GameConfigBase.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigCollectionAllIndex.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigItem.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigSet.h"
#include "foundation/config/GameConfigCollectionAllIndexGame.h"
#include "foundation/config/GameConfigCollectionDoc.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace shipped {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::filesystem::path ContentDir() { return std::filesystem::path(LNF_SOURCE_DIR) / "content"; }

// The deployment setting, so that no key is written in a test either.
inline std::string SignatureKey() {
  auto settings = engine::json::JsonValue::Parse(ReadFile(ContentDir() / "settings" / "deployment.json"));
  const auto* key = settings.Find("config_signature_key");
  if (!key || !key->IsString()) throw std::runtime_error("no config_signature_key");
  return key->AsString();
}

// Every shipped configuration index document ("config_all", "config_offline", ...).
inline std::vector<std::filesystem::path> Documents() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "GameConfig"))
    if (entry.path().extension() == ".json" && entry.path().stem().string().rfind("config_", 0) == 0)
      found.push_back(entry.path());
  return found;
}

using Representations = std::vector<std::shared_ptr<Kestrix::BaseGame::GameConfigCollection::JsonRepresentation>>;

inline std::shared_ptr<Kestrix::BaseGame::GameConfigCollection::JsonRepresentation> Item(
    const std::string& key, const engine::json::JsonValue* body) {
  auto item = std::make_shared<Kestrix::BaseGame::GameConfigCollection::JsonRepresentation>();
  item->Key = key;
  if (body && !body->IsNull()) item->JsonObject = std::make_shared<engine::json::JsonValue>(*body);
  return item;
}

// The items of the document's first set, read with the index document's own
// classes; a document of another format version is refused.
inline Representations FirstSet(std::string_view text) {
  using namespace Kestrix::BaseGame;
  auto index = PlainJsonMapping::Deserialize<GameConfigCollectionAllIndex>(text, GameConfigCollectionDoc::DocSerializerSettings);
  if (!index || index->ConfigFormatVersion != 1) throw std::runtime_error("not a version 1 index document");
  if (!index->Game || !index->Game->ConfigSetList || index->Game->ConfigSetList->empty() ||
      !index->Game->ConfigSetList->front() || !index->Game->ConfigSetList->front()->JsonList)
    throw std::runtime_error("no configuration set");
  Representations items;
  for (const auto& out : *index->Game->ConfigSetList->front()->JsonList) {
    if (!out || !out->RefKey) throw std::runtime_error("an item without ref_key");
    items.push_back(Item(*out->RefKey, out->JsonOutput.get()));
  }
  return items;
}

inline std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> Load(const std::filesystem::path& path) {
  auto collection = std::make_shared<Kestrix::BaseGame::GameConfigCollection>();
  collection->LoadFromJsonRepresentation(FirstSet(ReadFile(path)), true);
  return collection;
}

// One registry and the deployment settings for the whole test binary.
inline void Prepare() {
  static const bool prepared = [] {
    Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
    Kestrix::BaseGame::DeploymentSettings::LoadCurrent(ContentDir() / "settings" / "deployment.json");
    return true;
  }();
  (void)prepared;
}

}  // namespace shipped
