#pragma once
// Loading a shipped configuration index document the way the start-up load
// does: the items of the first set, by "ref_key", through the collection.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/GameConfigBase.h"
#include "foundation/GameConfigCollection.h"
#include "foundation/SerializableDataLibrary.h"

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

inline Representations FirstSet(const engine::json::JsonValue& document) {
  const auto* game = document.Find("game");
  const auto* conf = game ? game->Find("conf") : nullptr;
  if (!conf || !conf->IsArray() || conf->Size() == 0) throw std::runtime_error("no configuration set");
  const auto* outputs = conf->At(0).Find("json_outputs");
  if (!outputs || !outputs->IsArray()) throw std::runtime_error("no json_outputs");
  Representations items;
  for (const auto& out : outputs->Items()) items.push_back(Item(out.Find("ref_key")->AsString(), out.Find("json_output")));
  return items;
}

inline std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> Load(const std::filesystem::path& path) {
  auto collection = std::make_shared<Kestrix::BaseGame::GameConfigCollection>();
  collection->LoadFromJsonRepresentation(FirstSet(engine::json::JsonValue::Parse(ReadFile(path))), true);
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
