/*
 * Takes the user id out of a user-information table without converting it: a number under "userID"
 * gives none, and an empty text is returned as it is.
 */
#include "platform/social/MobShareSDKUserInfoParser.h"

namespace Vantorel::Social {

Kestrix::BaseGame::Nullable<std::string> MobShareSDKUserInfoParser::GetUserId(int platform,
                                                                              const engine::json::JsonValue& data) {
  (void)platform;
  // Find is called only on an object, so a table of another kind also ends as none.
  const engine::json::JsonValue* id = data.IsObject() ? data.Find("userID") : nullptr;
  if (!id || !id->IsString()) return std::nullopt;
  return std::string(id->AsString());
}

}  // namespace Vantorel::Social
