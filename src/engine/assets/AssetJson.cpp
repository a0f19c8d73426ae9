/*
 * Reads single JSON values into engine types; a value of the wrong kind ends in the context's
 * Fail, which throws, so callers need no error checks. The caller supplies the words that name the
 * field in the message. Vec2, Vec3 and Colour share Floats, which checks the element count and
 * reads each element through Number.
 */
#include "engine/assets/AssetJson.h"

#include <cmath>
#include <limits>

namespace engine {

using json::JsonValue;

const JsonValue& AssetJson::Object(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  if (!v.IsObject()) c.Fail(std::string(what) + " is not an object");
  // The same value is handed back so that checks can be nested in one expression; the reference
  // lasts only as long as the caller's document.
  return v;
}

const JsonValue& AssetJson::Array(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  if (!v.IsArray()) c.Fail(std::string(what) + " is not an array");
  return v;
}

const JsonValue* AssetJson::Optional(const JsonValue& object, std::string_view key) { return object.Find(key); }

const JsonValue& AssetJson::Required(const JsonValue& object, std::string_view key, const AssetDecodeContext& c) {
  const JsonValue* v = object.Find(key);
  if (!v) c.Fail("\"" + std::string(key) + "\" is missing");
  return *v;
}

std::string AssetJson::String(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  if (!v.IsString()) c.Fail(std::string(what) + " is not a text");
  return v.AsString();
}

double AssetJson::Number(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  // The kind is tested first, so AsDouble is reached only for a number that is not an oversized
  // integer.
  if (!v.IsNumber() || v.IsOversizedInteger() || !std::isfinite(v.AsDouble()))
    c.Fail(std::string(what) + " is not a finite number");
  return v.AsDouble();
}

int AssetJson::Int(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  // The range is compared in 64 bits before the cast, so 2147483647 passes and 2147483648 fails
  // instead of wrapping. A number whose kind is not Integer fails whatever its value.
  if (v.Kind() != json::JsonValueKind::Integer || v.IsOversizedInteger() ||
      v.AsInt64() < std::numeric_limits<int>::min() || v.AsInt64() > std::numeric_limits<int>::max())
    c.Fail(std::string(what) + " is not a 32-bit integer");
  return static_cast<int>(v.AsInt64());
}

bool AssetJson::Bool(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  if (v.Kind() != json::JsonValueKind::Boolean) c.Fail(std::string(what) + " is not true or false");
  return v.AsBool();
}

void AssetJson::Floats(const JsonValue& v, float* out, size_t n, std::string_view what,
                       const AssetDecodeContext& c) {
  // The count must match exactly, and out must have room for n floats.
  if (!v.IsArray() || v.Size() != n) c.Fail(std::string(what) + " is not an array of " + std::to_string(n) + " numbers");
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(Number(v.At(i), what, c));
}

Vector2 AssetJson::Vec2(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  float f[2];
  Floats(v, f, 2, what, c);
  return {f[0], f[1]};
}

Vector3 AssetJson::Vec3(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  float f[3];
  Floats(v, f, 3, what, c);
  return {f[0], f[1], f[2]};
}

Color AssetJson::Colour(const JsonValue& v, std::string_view what, const AssetDecodeContext& c) {
  float f[4];
  // Alpha is not optional: an array of three numbers fails.
  Floats(v, f, 4, what, c);
  return {f[0], f[1], f[2], f[3]};
}

void AssetJson::OnlyKeys(const JsonValue& object, std::initializer_list<std::string_view> allowed,
                         std::string_view what, const AssetDecodeContext& c) {
  // Without this check a misspelt optional key would be ignored and its default used silently.
  // Callers check that the value is an object first.
  for (const auto& m : object.Members()) {
    bool known = false;
    for (auto a : allowed) known = known || m.name == a;
    if (!known) c.Fail(std::string(what) + " has an unknown member \"" + m.name + "\"");
  }
}

}  // namespace engine
