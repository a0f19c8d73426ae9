#pragma once
#include <memory>
#include <string>

#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class GameConfigCollectionAllIndexConfigItem : public SerializableDataBase {
 public:
  Nullable<std::string> Key;                       // "config_key"
  std::shared_ptr<engine::json::JsonValue> JsonOutput;  // "json_output", the configuration's JSON object
  Nullable<std::string> RefKey;                    // "ref_key", the key the item is loaded under
};

}  // namespace Kestrix::BaseGame
