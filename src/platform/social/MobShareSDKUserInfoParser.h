#pragma once
#include <string>

#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataBase.h"

namespace Vantorel::Social {

// Reads the sharing kit's user-information tables.
class MobShareSDKUserInfoParser {
 public:
  // The text under "userID"; none when absent or not a text. The platform
  // does not change where the id lies.
  static Kestrix::BaseGame::Nullable<std::string> GetUserId(int platform, const engine::json::JsonValue& data);
};

}  // namespace Vantorel::Social
