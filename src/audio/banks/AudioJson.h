#pragma once
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

namespace Vantorel::Audio {

// Typed reads of the members of a JSON object, each refused with an
// AudioAssetException that names the member's path. A missing member (or JSON
// null) answers the fallback; a member of another type is refused.
class AudioJson {
 public:
  using Value = engine::json::JsonValue;

  static const Value& Object(const Value& value, const std::string& path);
  static const Value& Array(const Value& value, const std::string& path);
  // The member, or null when it is missing or JSON null.
  static const Value* Member(const Value& object, std::string_view key);
  static std::string String(const Value& object, std::string_view key, const std::string& path,
                            std::string fallback = {});
  static bool Bool(const Value& object, std::string_view key, const std::string& path,
                   bool fallback);
  static double Number(const Value& object, std::string_view key, const std::string& path,
                       double fallback);
  // A whole number that fits in an int.
  static int Int(const Value& object, std::string_view key, const std::string& path, int fallback);

  static std::string Join(const std::string& path, std::string_view key);
  static std::string Index(const std::string& path, size_t index);
  [[noreturn]] static void Fail(const std::string& path, const std::string& why);
};

}  // namespace Vantorel::Audio
