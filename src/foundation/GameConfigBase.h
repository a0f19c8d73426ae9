#pragma once
// Base of every configuration record. Its items (members declared with
// GameConfigItemAttribute) are the configuration's JSON object; its record
// text, with "config_key" last, is what the signature covers.
#include <memory>
#include <string>
#include <vector>

#include "foundation/SerializableDataBase.h"

namespace engine::json {
class JsonValue;
}

namespace Kestrix::BaseGame {

struct GameConfigItemInfo;
struct GameConfigCacheInfo;

class GameConfigBase : public SerializableDataBase {
 public:
  GameConfigBase();
  ~GameConfigBase() override;

  // Accessor member "config_key". Set by the collection when it creates a
  // configuration or loads one from a JSON object.
  Nullable<std::string> ConfigKey;

  // Called after every load that touches the configuration.
  virtual void PostLoad();
  // Lower-case hex HMAC-MD5 of ToJson(); recomputed on every call.
  virtual std::string GetSignature() const;

  // Compact record text without a top-level "s_t".
  // Throws GameConfigToJObjectException when the record cannot be written.
  std::string ToJson() const;
  // One key per item whose value is not none, in item order.
  engine::json::JsonValue ToJObject() const;
  // Sets every item from the object; an item the object lacks gets a new
  // empty value. Throws on a value that cannot be mapped.
  void FromJObject(const engine::json::JsonValue& object);
  // Rebuilds every cache map from the list it references.
  void UpdateAutoCacheFields();

  // The runtime class's items and cache members, found once per class.
  const std::vector<GameConfigItemInfo>& AutoItemInfos() const;
  const std::vector<GameConfigCacheInfo>& AutoCacheInfos() const;

  // The shared signature key (a deployment setting, never a literal).
  static void SetSignatureKey(std::string key);
};

}  // namespace Kestrix::BaseGame
