#pragma once
// General JSON helpers over the plain member mapping (not the record form).
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonTokenReader.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/plainjson/PlainJsonSettings.h"

namespace Kestrix::BaseGame {

enum class JsonFormatting { None, Indented };

class JsonUtil {
 public:
  // Type names where a value's class differs from the declared one; nested
  // objects and collections replaced, not merged, when reading into an object.
  static constexpr PlainJsonSettings DefaultSerializerSettings{.typeNames = true, .replaceOnRead = true};
  // The same type names; a member that cannot be read is skipped.
  static constexpr PlainJsonSettings IgnoreParsingErrorSerializerSettings{.typeNames = true, .ignoreErrors = true};

  // Throws engine::json::JsonReaderException or PlainJsonException.
  template <class T>
  static std::shared_ptr<T> DeserializeObject(std::string_view str) {
    return PlainJsonMapping::Deserialize<T>(str, DefaultSerializerSettings);
  }
  // Null when the text is not JSON or is no T; bad members are skipped.
  template <class T>
  static std::shared_ptr<T> DeserializeObjectAndIgnoreParsingErrors(std::string_view str) {
    try {
      return PlainJsonMapping::Deserialize<T>(str, IgnoreParsingErrorSerializerSettings);
    } catch (const engine::json::JsonReaderException&) {
      return nullptr;
    }
  }

  // Compact; the top level is declared as the object's own class.
  static std::string SerializeObject(const SerializableDataBase& obj);
  // Compact; the top level is declared as any object, so it carries its type name.
  static std::string SerializeObjectUntyped(const SerializableDataBase& obj);
  static std::string SerializeObjectPretty(const SerializableDataBase& obj, JsonFormatting format);
  static void PopulateObject(std::string_view json, SerializableDataBase& target);
  // The type-name rule and member naming of the default settings, with replace-on-read.
  static void CopySerializerSettingsTo(PlainJsonSettings& destination);
};

}  // namespace Kestrix::BaseGame
