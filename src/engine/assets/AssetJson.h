#pragma once
#include <string>
#include <string_view>

#include "engine/assets/AssetDecodeContext.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/json/JsonValue.h"

namespace engine {

// Strict readers of the JSON fields of assets: a value of the wrong kind
// fails the asset with a message naming the field.
class AssetJson {
 public:
  static const json::JsonValue& Object(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  static const json::JsonValue& Array(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  // Null when the key is absent.
  static const json::JsonValue* Optional(const json::JsonValue& object, std::string_view key);
  static const json::JsonValue& Required(const json::JsonValue& object, std::string_view key,
                                         const AssetDecodeContext& c);
  static std::string String(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  static double Number(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  static int Int(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  static bool Bool(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  static Vector2 Vec2(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  static Vector3 Vec3(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  // [r, g, b, a] from 0 to 1.
  static Color Colour(const json::JsonValue& v, std::string_view what, const AssetDecodeContext& c);
  // Fails on a member whose name is not among the allowed ones.
  static void OnlyKeys(const json::JsonValue& object, std::initializer_list<std::string_view> allowed,
                       std::string_view what, const AssetDecodeContext& c);

 private:
  static void Floats(const json::JsonValue& v, float* out, size_t n, std::string_view what,
                     const AssetDecodeContext& c);
};

}  // namespace engine
