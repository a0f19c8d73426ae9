/*
 * Checks and converts single JSON values for the asset readers. The typed reads share one path:
 * Member finds the value, absence gives the fallback, and a wrong kind goes to Fail, which throws
 * with the path built by Join and Index.
 */
#include "audio/banks/AudioJson.h"

#include <cmath>
#include <limits>

#include "audio/banks/AudioAssetException.h"

namespace Vantorel::Audio {

using engine::json::JsonValueKind;

void AudioJson::Fail(const std::string& path, const std::string& why) {
  // An empty path stands for the root, giving "document: expected an object".
  throw AudioAssetException((path.empty() ? std::string("document") : path) + ": " + why);
}

std::string AudioJson::Join(const std::string& path, std::string_view key) {
  // The root adds no dot: "" and "banks" give "banks", while "banks[0]" and "name" give
  // "banks[0].name".
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string AudioJson::Index(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

const AudioJson::Value& AudioJson::Object(const Value& value, const std::string& path) {
  // Hands back the same reference, so a check can wrap a value in place; the value must outlive
  // its use.
  if (!value.IsObject()) Fail(path, "expected an object");
  return value;
}

const AudioJson::Value& AudioJson::Array(const Value& value, const std::string& path) {
  if (!value.IsArray()) Fail(path, "expected an array");
  return value;
}

const AudioJson::Value* AudioJson::Member(const Value& object, std::string_view key) {
  const Value* member = object.Find(key);
  // Folding null into missing here gives all typed reads the same rule.
  return member && !member->IsNull() ? member : nullptr;
}

std::string AudioJson::String(const Value& object, std::string_view key, const std::string& path,
                              std::string fallback) {
  const Value* member = Member(object, key);
  if (!member) return fallback;
  if (!member->IsString()) Fail(Join(path, key), "expected a text");
  return member->AsString();
}

bool AudioJson::Bool(const Value& object, std::string_view key, const std::string& path,
                     bool fallback) {
  const Value* member = Member(object, key);
  if (!member) return fallback;
  if (member->Kind() != JsonValueKind::Boolean) Fail(Join(path, key), "expected true or false");
  return member->AsBool();
}

double AudioJson::Number(const Value& object, std::string_view key, const std::string& path,
                         double fallback) {
  const Value* member = Member(object, key);
  if (!member) return fallback;
  // Integers too large for the parser's integer type are refused here, not rounded to a double.
  if (!member->IsNumber() || member->IsOversizedInteger()) Fail(Join(path, key), "expected a number");
  const double value = member->AsDouble();
  if (!std::isfinite(value)) Fail(Join(path, key), "expected a finite number");
  return value;
}

int AudioJson::Int(const Value& object, std::string_view key, const std::string& path, int fallback) {
  const Value* member = Member(object, key);
  if (!member) return fallback;
  // The oversize test comes first, so AsInt64 is called only on values it can hold. 2147483647
  // passes where int has 32 bits; 2147483648 is refused.
  if (member->Kind() != JsonValueKind::Integer || member->IsOversizedInteger() ||
      member->AsInt64() < std::numeric_limits<int>::min() ||
      member->AsInt64() > std::numeric_limits<int>::max()) {
    Fail(Join(path, key), "expected a whole number");
  }
  return static_cast<int>(member->AsInt64());
}

}  // namespace Vantorel::Audio
