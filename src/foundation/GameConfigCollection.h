#pragma once
// One instance of every registered configuration class, by configuration key,
// in the order of the shared class map. Loaded from the shipped index
// document and the local cache (JSON objects) and from the login reply
// (records).
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/GameConfigBase.h"
#include "foundation/GameConfigDTO.h"
#include "foundation/GameConfigDerivative.h"
#include "foundation/GameConfigSignature.h"
#include "foundation/OrderedMap.h"
#include "foundation/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class GameConfigCollection : public SerializableDataBase {
 public:
  // A configuration's JSON object with its key and signature; travels only
  // in the local configuration cache (plain mapping: "Key", "JsonObject",
  // "Signature").
  class JsonRepresentation : public SerializableDataBase {
   public:
    Nullable<std::string> Key;
    std::shared_ptr<engine::json::JsonValue> JsonObject;
    Nullable<std::string> Signature;
  };

  GameConfigCollection();

  bool UseSerializableDataSerialization = false;
  Nullable<std::string> ConfigVersion = std::string("0");

  // Throws std::out_of_range for a key not in the collection.
  std::shared_ptr<GameConfigBase> GetConfig(const std::string& key) const;
  std::shared_ptr<GameConfigBase> TryGetConfig(const std::string& key) const;
  template <class T>
  std::shared_ptr<T> GetConfig(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(GetConfig(key));
  }
  std::vector<std::string> GetAllConfigKeys() const;
  std::shared_ptr<GameConfigDerivative> GetDerivative(const std::string& key) const;

  std::vector<std::shared_ptr<GameConfigSignature>> GetSignatures() const;
  std::vector<std::shared_ptr<GameConfigDTO>> GetGameConfigDTOArray() const;
  std::vector<std::shared_ptr<JsonRepresentation>> GetJsonRepresentation() const;

  void LoadFromJsonRepresentation(const std::vector<std::shared_ptr<JsonRepresentation>>& items,
                                  bool resolve);
  void LoadFromDTOList(const Nullable<std::vector<std::shared_ptr<GameConfigDTO>>>& list,
                       bool resolve);
  void LoadFromConfigDictionary(const OrderedMap<std::string, std::shared_ptr<GameConfigBase>>& configs,
                                bool resolve);
  void ResolveGameConfig();

  // The shared map from configuration key to class, in collection order.
  static std::vector<std::pair<std::string, std::type_index>> GameConfigTypes();

 private:
  OrderedMap<std::string, std::shared_ptr<GameConfigBase>> configDict;
  OrderedMap<std::string, std::shared_ptr<GameConfigDerivative>> derivativeDict;
};

}  // namespace Kestrix::BaseGame
