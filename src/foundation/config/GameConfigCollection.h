#pragma once
// One instance of every registered configuration class, by configuration key,
// in the order of the shared class map. Loaded from the shipped index
// document and the local cache (JSON objects) and from the login reply
// (records).
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/config/GameConfigBase.h"
#include "foundation/config/GameConfigDTO.h"
#include "foundation/config/GameConfigDerivative.h"
#include "foundation/config/GameConfigSignature.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/plainjson/PlainJsonSettings.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class GameConfigCollection : public SerializableDataBase {
 public:
  // A configuration's JSON object with its key and signature; travels only
  // in the local configuration cache (plain mapping: "Key", "JsonObject",
  // "Signature").
  class JsonRepresentation : public SerializableDataBase {
   public:
    Nullable<std::string> Key;                           // "key"
    std::shared_ptr<engine::json::JsonValue> JsonObject;  // "json_object"; never in record text
    Nullable<std::string> Signature;                     // "signature"
  };

  // How configuration items map to and from JSON: type names only where a
  // value's class differs from the declared one, members named as declared,
  // values read into new objects that replace existing ones.
  static const PlainJsonSettings gameConfigSerializerSettings;

  GameConfigCollection();

  // When set, JSON objects of configurations are made and read in the record
  // tree form instead of the item mapping. Nothing sets it.
  bool UseSerializableDataSerialization = false;
  Nullable<std::string> ConfigVersion = std::string("0");  // "config_version"

  // Throws std::out_of_range for a key not in the collection.
  std::shared_ptr<GameConfigBase> GetConfig(const std::string& key) const;
  template <class T>
  std::shared_ptr<T> GetConfig(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(GetConfig(key));
  }
  std::shared_ptr<GameConfigBase> TryGetConfig(const std::string& key) const;
  std::vector<std::string> GetAllConfigKeys() const;
  // Throws std::out_of_range for a key not present.
  std::shared_ptr<GameConfigDerivative> GetDerivative(const std::string& key) const;

  // Every configuration, server-only ones included, in collection order.
  std::vector<std::shared_ptr<GameConfigSignature>> GetSignatures() const;
  // Every configuration that is not server-only.
  std::vector<std::shared_ptr<GameConfigDTO>> GetGameConfigDTOArray() const;
  std::vector<std::shared_ptr<JsonRepresentation>> GetJsonRepresentation() const;

  // A failure (PlainJsonException, SerializableDataException,
  // std::runtime_error) ends the load; items before it stay loaded, the
  // failing one is left as it was.
  void LoadFromJsonRepresentation(const std::vector<std::shared_ptr<JsonRepresentation>>& items, bool resolve);
  // Throws std::invalid_argument, before anything is stored, for a key given
  // twice or a DTO without key.
  void LoadFromDTOList(const Nullable<std::vector<std::shared_ptr<GameConfigDTO>>>& list, bool resolve);
  // Throws std::invalid_argument, before anything is stored, for a
  // configuration whose class is not the class of its key.
  void LoadFromConfigDictionary(const OrderedMap<std::string, std::shared_ptr<GameConfigBase>>& configs, bool resolve);
  void ResolveGameConfig();

  // The shared map from configuration key to class, in collection order.
  static std::vector<std::pair<std::string, std::type_index>> GameConfigTypes();

 private:
  OrderedMap<std::string, std::shared_ptr<GameConfigDerivative>> derivativeDict;
  OrderedMap<std::string, std::shared_ptr<GameConfigBase>> configDict;
};

}  // namespace Kestrix::BaseGame
