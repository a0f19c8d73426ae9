#pragma once
// Reading and writing of the manifests' JSON form. Members are found by their
// exact, case-sensitive names; unknown members are skipped and missing (or
// null) ones keep their defaults. Versions and sizes are JSON integers from 0
// to 2147483647. Every refusal is a ManifestException naming the member.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonValue.h"
#include "resources/manifest/ResourceData.h"

namespace Vantorel::Kelt::ResourceManagement {

class ManifestJson {
 public:
  static constexpr int64_t MaxCount = 2147483647;

  // The top-level object of a manifest text.
  static engine::json::JsonValue ParseRoot(std::string_view text, std::string_view manifestName);
  // The member's object, or null when it is missing or null.
  static const engine::json::JsonValue* Object(const engine::json::JsonValue& owner, std::string_view key,
                                               const std::string& path);
  static uint64_t Count(const engine::json::JsonValue& owner, std::string_view key, const std::string& path);
  static std::string Text(const engine::json::JsonValue& owner, std::string_view key, const std::string& path);
  static bool Flag(const engine::json::JsonValue& owner, std::string_view key, const std::string& path);
  static std::vector<std::string> TextList(const engine::json::JsonValue& owner, std::string_view key,
                                           const std::string& path);

  static void ReadResource(const engine::json::JsonValue& value, const std::string& path, ResourceData& out);
  static void ReadLocalResource(const engine::json::JsonValue& value, const std::string& path,
                                LocalResourceData& out);
  static engine::json::JsonValue WriteResource(const ResourceData& data);
  static engine::json::JsonValue WriteLocalResource(const LocalResourceData& data);
  static engine::json::JsonValue TextArray(const std::vector<std::string>& items);

  static std::string Join(const std::string& path, std::string_view key);

  // Calls read(name, value, path) for each member of the top-level object member
  // key, in order; each must be an object.
  template <class Read>
  static void EachEntry(const engine::json::JsonValue& root, std::string_view key, Read read) {
    const engine::json::JsonValue* object = Object(root, key, "");
    if (!object) return;
    for (const auto& member : object->Members()) {
      std::string path = Join(std::string(key), member.name);
      RequireObject(member.value, path);
      read(member.name, member.value, path);
    }
  }
  static void RequireObject(const engine::json::JsonValue& value, const std::string& path);
};

}  // namespace Vantorel::Kelt::ResourceManagement
