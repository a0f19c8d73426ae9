#pragma once
// Base of every configuration record. Its items (members declared with
// GameConfigItemAttribute) are the configuration's JSON object; its record
// text, with "config_key" last, is what the signature covers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// A configuration item: its name in the JSON object and how its value maps.
struct GameConfigItemInfo {
  std::string ItemName;
  const PlainMember* ItemFieldInfo = nullptr;
};

// A cache map filled from a list member of the same class.
struct GameConfigCacheInfo {
  std::string ReferenceFieldName;
  std::string MemberName;
  // The list member named by ReferenceFieldName; null when the class has none.
  std::shared_ptr<const SerializableDataMemberAccessor> Reference;
  SerializableDataFieldCollectionType ReferenceShape = SerializableDataFieldCollectionType::None;
  // Stores the elements, by key, into the map member.
  std::function<void(SerializableDataBase&, std::vector<std::pair<std::string, std::shared_ptr<SerializableDataBase>>>)>
      Store;
};

class GameConfigBase : public SerializableDataBase {
 public:
  GameConfigBase();
  ~GameConfigBase() override;

  // Accessor member "config_key". Set by the collection when it creates a
  // configuration or loads one from a JSON object.
  Nullable<std::string> ConfigKey;

  // Called after every load that touches the configuration.
  virtual void PostLoad();
  // Lower-case hex HMAC-MD5 of ToJson() under the deployment's configuration
  // signature key; recomputed on every call.
  virtual std::string GetSignature() const;

  // Compact record text without a top-level "s_t".
  // Throws GameConfigToJObjectException when the record cannot be written.
  std::string ToJson() const;
  // One key per item whose value is not none, in item order.
  engine::json::JsonValue ToJObject() const;
  // Sets every item from the object; an item the object lacks gets a new
  // value of its type. Throws PlainJsonException on a value that cannot be
  // mapped, and then changes nothing.
  void FromJObject(const engine::json::JsonValue& object);
  // Rebuilds every cache map from the list it references. Throws
  // std::runtime_error on a list that is none, an element without a key or a
  // repeated key; that map is then left as it was.
  void UpdateAutoCacheFields();

  // The runtime class's items and cache members, found once per class.
  const std::vector<GameConfigItemInfo>& AutoItemInfos() const;
  const std::vector<GameConfigCacheInfo>& AutoCacheInfos() const;

  // A JSON value mapped to M as configuration items are.
  template <class M>
  static M PropertyFromJObject(const engine::json::JsonValue& value) {
    return PlainValueFromTree<M>(value, ItemSerializerSettings());
  }
  static const PlainJsonSettings& ItemSerializerSettings();
};

}  // namespace Kestrix::BaseGame
