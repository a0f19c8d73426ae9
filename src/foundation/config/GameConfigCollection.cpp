/*
 * Holds one configuration per key plus the derivatives computed from them, and moves
 * configurations in and out as JSON trees or DTOs. Which class serves a key is decided once per
 * process from the record library and shared by all collections; the configurations themselves
 * belong to each collection. A load replaces or updates the listed configurations, refreshes their
 * caches and calls PostLoad, then optionally has the derivatives resolve again. Record classes and
 * derivatives must be registered before the first use, because later registrations are not picked
 * up.
 */
#include "foundation/config/GameConfigCollection.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "foundation/config/GameConfigAttribute.h"
#include "foundation/config/IGameConfigServerOnly.h"
#include "foundation/plainjson/JsonUtil.h"
#include "foundation/records/SerializableDataLibraryAccess.h"

namespace Kestrix::BaseGame {

namespace {

// The class chosen for a key. The declaration is kept because NewConfig creates instances through
// it.
struct ConfigType {
  std::string key;
  std::type_index type;
  std::shared_ptr<const ClassDeclarationBase> declaration;
};

struct DerivativeType {
  std::string key;
  GameConfigDerivative::Factory factory;
};

// The shared maps, each with its own lock. Recursive, as a PostLoad may
// itself look at configurations.
struct ConfigTypeDict {
  std::recursive_mutex lock;
  bool built = false;
  std::vector<ConfigType> types;
};

struct DerivativeTypeDict {
  std::recursive_mutex lock;
  bool built = false;
  // Raw registrations, possibly with repeated keys. The first collection built copies them into
  // types, one per key.
  std::vector<DerivativeType> registered;
  std::vector<DerivativeType> types;
};

ConfigTypeDict& GameConfigTypeDict() {
  static ConfigTypeDict dict;
  return dict;
}

DerivativeTypeDict& DerivativeTypes() {
  static DerivativeTypeDict dict;
  return dict;
}

// Every registered class that is a configuration and carries a configuration
// descriptor, in the order of their full class names; the first class of a key wins.
void BuildConfigTypes(ConfigTypeDict& dict) {
  // Callers hold dict.lock, which makes this check and the filling below a single step.
  if (dict.built) return;
  dict.built = true;
  auto lib = CurrentSerializableDataLibrary();
  const GameDataClassHierarchy* base = lib->GetDataClassHierarchyByType(typeid(GameConfigBase));
  if (!base) return;
  std::vector<const GameDataClassHierarchy*> classes;
  for (const std::string& name : lib->RegisteredClassNames()) {
    const GameDataClassHierarchy* entry = lib->GetDataClassHierarchy(name);
    // Abstract classes cannot be instantiated, and a class outside the configuration base could
    // not be stored in the collection.
    if (!entry || !entry->IsRecord || entry->IsAbstract() || !entry->IsSameOrDerivedFrom(*base)) continue;
    if (dynamic_cast<const GameConfigAttribute*>(entry->ClassAttribute.get())) classes.push_back(entry);
  }
  // Sorting makes the winner of a shared key independent of registration order: if A::Shop and
  // B::Shop both carry "shop", A::Shop gets it.
  std::sort(classes.begin(), classes.end(),
            [](const auto* a, const auto* b) { return a->FullName() < b->FullName(); });
  for (const GameDataClassHierarchy* entry : classes) {
    // The static cast holds because the loop above kept just those classes whose descriptor passed
    // the dynamic cast.
    const auto& key = static_cast<const GameConfigAttribute&>(*entry->ClassAttribute).ConfigKey;
    if (!key) continue;
    bool taken = std::any_of(dict.types.begin(), dict.types.end(), [&](const ConfigType& t) { return t.key == *key; });
    if (!taken) dict.types.push_back(ConfigType{*key, entry->ClassType, entry->Declaration});
  }
}

// Returns a copy, so the caller can use it after the lock is gone. A none key and an unknown key
// both give an empty result.
std::optional<ConfigType> FindConfigType(const Nullable<std::string>& key) {
  if (!key) return std::nullopt;
  ConfigTypeDict& dict = GameConfigTypeDict();
  std::lock_guard lock(dict.lock);
  BuildConfigTypes(dict);
  for (const ConfigType& t : dict.types)
    if (t.key == *key) return t;
  return std::nullopt;
}

// Throws instead of returning null, so callers can store the result unchecked. The new
// configuration's ConfigKey is left to the caller.
std::shared_ptr<GameConfigBase> NewConfig(const ConfigType& type) {
  auto config = std::dynamic_pointer_cast<GameConfigBase>(type.declaration->Create());
  if (!config) throw std::runtime_error("Can't create configuration " + type.declaration->FullName());
  return config;
}

bool IsServerOnly(const GameConfigBase& config) { return dynamic_cast<const IGameConfigServerOnly*>(&config); }

}  // namespace

const PlainJsonSettings GameConfigCollection::gameConfigSerializerSettings = [] {
  PlainJsonSettings settings;
  JsonUtil::CopySerializerSettingsTo(settings);
  return settings;
}();

void GameConfigDerivative::Register(GameConfigDerivativeAttribute attribute, Factory factory) {
  DerivativeTypeDict& dict = DerivativeTypes();
  std::lock_guard lock(dict.lock);
  dict.registered.push_back(DerivativeType{std::move(attribute.DerivativeKey), std::move(factory)});
}

// Starts with a default configuration for each known key. Neither the cache update nor PostLoad
// runs here, and derivatives are created but not yet bound to this collection; ResolveGameConfig
// does that.
GameConfigCollection::GameConfigCollection() {
  {
    ConfigTypeDict& dict = GameConfigTypeDict();
    std::lock_guard lock(dict.lock);
    BuildConfigTypes(dict);
    for (const ConfigType& t : dict.types) {
      auto config = NewConfig(t);
      config->ConfigKey = t.key;
      configDict.Add(t.key, std::move(config));
    }
  }
  DerivativeTypeDict& dict = DerivativeTypes();
  std::lock_guard lock(dict.lock);
  if (!dict.built) {
    dict.built = true;
    for (const DerivativeType& d : dict.registered) {
      // The first registration of a key wins.
      bool taken = std::any_of(dict.types.begin(), dict.types.end(), [&](const auto& t) { return t.key == d.key; });
      if (!taken) dict.types.push_back(d);
    }
  }
  // Factories run under the derivative lock. It is recursive, so one that calls Register on the
  // same thread does not deadlock.
  for (const DerivativeType& d : dict.types) derivativeDict.Add(d.key, d.factory());
}

std::vector<std::pair<std::string, std::type_index>> GameConfigCollection::GameConfigTypes() {
  ConfigTypeDict& dict = GameConfigTypeDict();
  std::lock_guard lock(dict.lock);
  BuildConfigTypes(dict);
  std::vector<std::pair<std::string, std::type_index>> out;
  for (const ConfigType& t : dict.types) out.emplace_back(t.key, t.type);
  return out;
}

// For keys that must exist: a missing one throws, where TryGetConfig returns null.
std::shared_ptr<GameConfigBase> GameConfigCollection::GetConfig(const std::string& key) const {
  const auto* config = configDict.Find(key);
  if (!config) throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
  return *config;
}

std::shared_ptr<GameConfigBase> GameConfigCollection::TryGetConfig(const std::string& key) const {
  const auto* config = configDict.Find(key);
  return config ? *config : nullptr;
}

std::vector<std::string> GameConfigCollection::GetAllConfigKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, config] : configDict) keys.push_back(key);
  return keys;
}

std::shared_ptr<GameConfigDerivative> GameConfigCollection::GetDerivative(const std::string& key) const {
  const auto* derivative = derivativeDict.Find(key);
  if (!derivative) throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
  return *derivative;
}

// Covers server-only configurations as well, unlike GetGameConfigDTOArray. Signatures are computed
// anew on each call, which means writing out every configuration.
std::vector<std::shared_ptr<GameConfigSignature>> GameConfigCollection::GetSignatures() const {
  std::vector<std::shared_ptr<GameConfigSignature>> out;
  for (const auto& [key, config] : configDict) {
    auto signature = std::make_shared<GameConfigSignature>();
    signature->Key = key;
    signature->Signature = config->GetSignature();
    out.push_back(std::move(signature));
  }
  return out;
}

std::vector<std::shared_ptr<GameConfigDTO>> GameConfigCollection::GetGameConfigDTOArray() const {
  std::vector<std::shared_ptr<GameConfigDTO>> out;
  for (const auto& [key, config] : configDict) {
    if (IsServerOnly(*config)) continue;
    auto dto = std::make_shared<GameConfigDTO>();
    dto->Key = key;
    // Shares the live configuration with the DTO. A later in-place load shows through it, while
    // the signature stays as computed here.
    dto->GameConfig = config;
    dto->Signature = config->GetSignature();
    out.push_back(std::move(dto));
  }
  return out;
}

// Built on the DTO list, so server-only configurations are left out here too.
std::vector<std::shared_ptr<GameConfigCollection::JsonRepresentation>> GameConfigCollection::GetJsonRepresentation()
    const {
  std::vector<std::shared_ptr<JsonRepresentation>> out;
  for (const auto& dto : GetGameConfigDTOArray()) {
    auto item = std::make_shared<JsonRepresentation>();
    item->Key = dto->Key;
    item->Signature = dto->Signature;
    if (UseSerializableDataSerialization) {
      Nullable<engine::json::JsonValue> tree;
      CurrentSerializableDataLibrary()->SerializeToJsonObject(dto->GameConfig.get(), tree);
      // When the library yields no tree, JsonObject stays null. LoadFromJsonRepresentation reads a
      // null JsonObject as a request for a default configuration.
      if (tree) item->JsonObject = std::make_shared<engine::json::JsonValue>(std::move(*tree));
    } else {
      item->JsonObject = std::make_shared<engine::json::JsonValue>(dto->GameConfig->ToJObject());
    }
    out.push_back(std::move(item));
  }
  return out;
}

// Items are applied one by one in list order. An exception from one of them ends the load, with
// the earlier items already applied and the derivatives not resolved.
void GameConfigCollection::LoadFromJsonRepresentation(const std::vector<std::shared_ptr<JsonRepresentation>>& items,
                                                      bool resolve) {
  for (const auto& item : items) {
    if (!item) continue;
    std::optional<ConfigType> type = FindConfigType(item->Key);
    if (!type) {
      // A key without a known class is dropped from the collection; an item without a key is
      // ignored.
      if (item->Key) configDict.Remove(*item->Key);
      continue;
    }
    const std::string& key = type->key;
    std::shared_ptr<GameConfigBase> stored;
    if (item->JsonObject) {
      if (UseSerializableDataSerialization) {
        std::shared_ptr<SerializableDataBase> record;
        CurrentSerializableDataLibrary()->SerializeFromJsonObject(item->JsonObject.get(), type->type, record);
        stored = std::dynamic_pointer_cast<GameConfigBase>(record);
        // A result that is missing or not a configuration is replaced by a default instance, so
        // the key stays filled.
        if (!stored) stored = NewConfig(*type);
        configDict.Set(key, stored);
      } else {
        // This path updates the existing object, so code holding a pointer to it sees the new
        // values. The library path above puts a new object under the key instead.
        stored = TryGetConfig(key);
        if (!stored) {
          stored = NewConfig(*type);
          configDict.Set(key, stored);
        }
        stored->FromJObject(*item->JsonObject);
      }
      // Must follow the reading of the lists and precede PostLoad, which may look things up in the
      // cache maps.
      stored->UpdateAutoCacheFields();
    } else {
      // No JSON means a reset: a default instance replaces whatever was stored under the key.
      stored = NewConfig(*type);
      configDict.Set(key, stored);
    }
    // Set before PostLoad so that the hook, and any signature it asks for, sees the right key.
    stored->ConfigKey = key;
    stored->PostLoad();
  }
  if (resolve) ResolveGameConfig();
}

// Null entries are skipped, while a missing or repeated key throws before the collection is
// touched. A null list loads nothing but still resolves when asked to.
void GameConfigCollection::LoadFromDTOList(const Nullable<std::vector<std::shared_ptr<GameConfigDTO>>>& list,
                                           bool resolve) {
  OrderedMap<std::string, std::shared_ptr<GameConfigBase>> configs;
  if (list) {
    for (const auto& dto : *list) {
      if (!dto) continue;
      if (!dto->Key) throw std::invalid_argument("A configuration was sent without key.");
      if (!configs.Add(*dto->Key, dto->GameConfig))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + *dto->Key);
    }
  }
  LoadFromConfigDictionary(configs, resolve);
}

void GameConfigCollection::LoadFromConfigDictionary(
    const OrderedMap<std::string, std::shared_ptr<GameConfigBase>>& configs, bool resolve) {
  // A configuration of another class under a key would break every reader of
  // that key; refuse the whole set before anything changes.
  auto lib = CurrentSerializableDataLibrary();
  for (const auto& [key, config] : configs) {
    std::optional<ConfigType> type = FindConfigType(key);
    // Unknown keys and null configurations need no class check, as the second loop removes the
    // first and replaces the second with defaults.
    if (!type || !config) continue;
    const GameDataClassHierarchy* expected = lib->GetDataClassHierarchyByType(type->type);
    const GameConfigBase& given = *config;
    const GameDataClassHierarchy* actual = lib->GetDataClassHierarchyByType(typeid(given));
    // A subclass of the expected class is accepted; a class without a library entry is refused.
    if (!expected || !actual || !actual->IsSameOrDerivedFrom(*expected))
      throw std::invalid_argument("GameConfig:" + key + " is a " + (actual ? actual->ClassName : "unregistered class") +
                                  ", not a " + (expected ? expected->ClassName : type->declaration->FullName()));
  }

  ConfigTypeDict& dict = GameConfigTypeDict();
  for (const auto& [key, config] : configs) {
    // FindConfigType locks the same mutex again, as may a PostLoad, which the recursive lock
    // allows. It is released before the derivatives are resolved.
    std::lock_guard lock(dict.lock);
    std::optional<ConfigType> type = FindConfigType(key);
    if (!type) {
      configDict.Remove(key);
      continue;
    }
    // The given object is stored itself, not a copy, so the cache update and PostLoad below act on
    // the caller's instance. Keys not in the given set keep their configurations.
    std::shared_ptr<GameConfigBase> stored = config ? config : NewConfig(*type);
    configDict.Set(key, stored);
    stored->UpdateAutoCacheFields();
    stored->PostLoad();
  }
  if (resolve) ResolveGameConfig();
}

void GameConfigCollection::ResolveGameConfig() {
  // All derivatives are bound before the first one resolves, so one that reaches another through
  // the collection finds it bound, though perhaps not yet resolved. They keep this collection's
  // address, so it must stay valid while they use it.
  for (const auto& [key, derivative] : derivativeDict) derivative->gameConfigCollection = this;
  for (const auto& [key, derivative] : derivativeDict) derivative->ResolveFromGameConfig();
}

}  // namespace Kestrix::BaseGame
